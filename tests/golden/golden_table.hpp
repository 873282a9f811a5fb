// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The golden table (golden_results.txt), as the checking suite reads it: the
// text is compiled into the test binary (embed_table.cmake), so a test run
// under an emulator or another system needs no path to the source tree.
//
// Numbers are read by hand rather than with strtod, whose hex-float support
// varies between C runtimes: a hex double as %a prints it, "inf", "-inf" or
// "nan" (any NaN).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace blend::test {

extern const char* const golden_lines[];
extern const std::size_t golden_line_count;

struct golden_row {
    double q;
    std::vector<double> search;   // per column
    std::vector<double> uniform;  // per column
};

struct golden_fixture {
    std::string name;
    std::vector<double> x;
    std::vector<std::vector<double>> columns;
    std::vector<golden_row> rows;
};

// A double as %a writes it (sign, "0x", one digit, optional fraction,
// binary exponent), "inf", "-inf" or "nan". False on anything else.
inline bool parse_hex_double(const std::string& token, double& out)
{
    if (token == "nan") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    std::size_t i = 0;
    const bool negative = !token.empty() && token[0] == '-';
    if (negative) ++i;
    if (token.compare(i, std::string::npos, "inf") == 0) {
        out = negative ? -std::numeric_limits<double>::infinity()
                       : std::numeric_limits<double>::infinity();
        return true;
    }
    if (token.compare(i, 2, "0x") != 0) return false;
    i += 2;
    const auto digit = [&](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // At most 1 + 13 hex digits: 53 bits, exact in a 64-bit integer and in a
    // double, so one ldexp gives the value without rounding.
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fraction_bits = 0;
    bool in_fraction = false;
    for (; i < token.size() && token[i] != 'p'; ++i) {
        if (token[i] == '.' && !in_fraction) {
            in_fraction = true;
            continue;
        }
        const int d = digit(token[i]);
        if (d < 0 || ++digits > 14) return false;
        mantissa = mantissa * 16 + std::uint64_t(d);
        if (in_fraction) fraction_bits += 4;
    }
    if (digits == 0 || i + 2 > token.size()) return false;
    ++i;  // 'p'
    const bool negative_exponent = token[i] == '-';
    if (token[i] == '-' || token[i] == '+') ++i;
    int exponent = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9' || exponent > 10000) return false;
        exponent = exponent * 10 + (token[i] - '0');
    }
    const double magnitude =
        std::ldexp(double(mantissa), (negative_exponent ? -exponent : exponent) - fraction_bits);
    out = negative ? -magnitude : magnitude;
    return true;
}

// The numbers of a list of tokens; false at the first that is none.
inline bool parse_values(const std::vector<std::string>& tokens, std::size_t from, std::size_t to,
                         std::vector<double>& out)
{
    for (std::size_t i = from; i < to; ++i) {
        double d;
        if (!parse_hex_double(tokens[i], d)) return false;
        out.push_back(d);
    }
    return true;
}

// The fixtures of the table; `error` names the first line that does not
// parse, and the fixtures are then incomplete.
inline std::vector<golden_fixture> read_golden_table(std::string& error)
{
    std::vector<golden_fixture> fixtures;
    for (std::size_t l = 0; l < golden_line_count && error.empty(); ++l) {
        std::istringstream in(golden_lines[l]);
        std::string key;
        in >> key;
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        const std::string where = "line " + std::to_string(l + 1) + " (" + key + "): ";
        if (key == "fixture" && tokens.size() == 1) {
            fixtures.push_back({tokens[0], {}, {}, {}});
            continue;
        }
        if (fixtures.empty()) {
            error = where + "before the first fixture";
            break;
        }
        golden_fixture& f = fixtures.back();
        if (key == "x") {
            if (!parse_values(tokens, 0, tokens.size(), f.x)) error = where + "not all hex doubles";
        } else if (key == "y") {
            std::vector<double> column;
            if (!parse_values(tokens, 0, tokens.size(), column) || column.size() != f.x.size())
                error = where + "not one hex double per edge";
            f.columns.push_back(column);
        } else if (key == "q") {
            // q <query> = <search per column> | <uniform per column>
            const std::size_t c = f.columns.size();
            golden_row row{};
            std::vector<double> query;
            if (tokens.size() != 3 + 2 * c || tokens[1] != "=" || tokens[2 + c] != "|" ||
                !parse_values(tokens, 0, 1, query) || !parse_values(tokens, 2, 2 + c, row.search) ||
                !parse_values(tokens, 3 + c, tokens.size(), row.uniform)) {
                error = where + "not a query and one hex double per column and method";
                break;
            }
            row.q = query[0];
            f.rows.push_back(row);
        } else {
            error = where + "unknown line";
        }
    }
    return fixtures;
}

}  // namespace blend::test
