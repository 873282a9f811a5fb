// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "colblend/blend_columns.hpp"
#include "float_check.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using blend::test::hex;

// The result table sits between two runs of a sentinel NaN, so a write to any
// element outside rows 1..m and columns 1..C shows, and so does an element
// that was never written.
class padded_result {
public:
    static constexpr std::size_t pad = 16;

    explicit padded_result(std::size_t elements) : buffer_(elements + 2 * pad, sentinel()) {}
    double* data() { return buffer_.data() + pad; }
    double at(std::size_t i) const { return buffer_[pad + i]; }

    static bool is_sentinel(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits == sentinel_bits;
    }
    // Every element outside the result still holds the sentinel.
    bool pads_intact() const
    {
        for (std::size_t i = 0; i < pad; ++i) {
            if (!is_sentinel(buffer_[i]) || !is_sentinel(buffer_[buffer_.size() - 1 - i])) return false;
        }
        return true;
    }
    bool untouched() const
    {
        for (double v : buffer_) {
            if (!is_sentinel(v)) return false;
        }
        return true;
    }

private:
    static constexpr std::uint64_t sentinel_bits = 0x7ff4dead0000beefULL;
    static double sentinel()
    {
        double v;
        std::memcpy(&v, &sentinel_bits, sizeof v);
        return v;
    }
    std::vector<double> buffer_;
};

// x = (0, 1, 2, 3) and column c of the table holding 10c + k at edge k: every
// column is one straight line, so the result at q is 10c + 1 + q exactly,
// inside and beyond the edges, by either method.
constexpr double line_edges[4] = {0, 1, 2, 3};
constexpr double line_queries[] = {0.5, 1.25, 2.75, -1, 4, 3};
constexpr int line_m = sizeof line_queries / sizeof line_queries[0];

std::vector<double> line_table(std::int64_t columns)
{
    std::vector<double> y;
    for (std::int64_t c = 1; c <= columns; ++c) {
        for (int k = 1; k <= 4; ++k) y.push_back(10.0 * static_cast<double>(c) + k);
    }
    return y;
}

TEST(BlendColumns, WorkedExample)
{
    // y(i, c) = 10c + i^2
    std::vector<double> y;
    for (int c = 1; c <= 3; ++c) {
        for (int i = 1; i <= 4; ++i) y.push_back(10.0 * c + i * i);
    }
    const double xi[3] = {-0.5, 1.25, 3.5};
    const double expected[9] = {9.5, 15.25, 29.5, 19.5, 25.25, 39.5, 29.5, 35.25, 49.5};
    for (std::int32_t method : {1, 0}) {
        padded_result yi(9);
        blend::blend_columns(4, line_edges, 3, 3, 1, y.data(), xi, yi.data(), method);
        for (std::size_t i = 0; i < 9; ++i) {
            EXPECT_SAME_DOUBLE(yi.at(i), expected[i]) << "method " << method << ", element " << i;
        }
        EXPECT_TRUE(yi.pads_intact()) << "method " << method;
    }
}

struct columns_case {
    const char* name;
    std::int32_t d2, d3;
};

constexpr columns_case columns_cases[] = {
    {"C = 1: the trailing column alone", 1, 1},
    {"C = 2: one pair", 2, 1},
    {"C = 3: a pair and the trailing column", 3, 1},
    {"d2 = 2, d3 = 3: three pairs", 2, 3},
    {"d2 = 1, d3 = 3", 1, 3},
    {"d2 = 3, d3 = 3: odd across the third dimension", 3, 3},
};

// Column c = j2 + (j3 - 1) d2 of the result interpolates column c of the
// table, in storage order, and every element of the result is written once.
TEST(BlendColumns, ColumnCounts)
{
    for (const columns_case& c : columns_cases) {
        const std::int64_t columns = std::int64_t{c.d2} * c.d3;
        const std::vector<double> y = line_table(columns);
        for (std::int32_t method : {1, 0}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", method " << method);
            padded_result yi(static_cast<std::size_t>(line_m * columns));
            blend::blend_columns(4, line_edges, line_m, c.d2, c.d3, y.data(), line_queries, yi.data(),
                                  method);
            for (std::int64_t col = 1; col <= columns; ++col) {
                for (int i = 0; i < line_m; ++i) {
                    const double expected = 10.0 * static_cast<double>(col) + 1 + line_queries[i];
                    EXPECT_SAME_DOUBLE(yi.at(static_cast<std::size_t>((col - 1) * line_m + i)), expected)
                        << "column " << col << ", q = " << hex(line_queries[i]);
                }
            }
            EXPECT_TRUE(yi.pads_intact());
        }
    }
}

// Every column, paired or trailing, gets the blend with its products rounded
// before the sum: 0.25 here, where a fused multiply-add gives the double
// below it.
TEST(BlendColumns, PairedAndTrailingColumnsRoundAlike)
{
    const double x[2] = {0, 10};
    const double y[6] = {0.1, 1.6, 0.1, 1.6, 0.1, 1.6};
    const double xi[1] = {1};
    for (std::int32_t method : {1, 0}) {
        padded_result yi(3);
        blend::blend_columns(2, x, 1, 3, 1, y, xi, yi.data(), method);
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_SAME_DOUBLE(yi.at(c), 0.25) << "method " << method << ", column " << c + 1;
        }
        EXPECT_TRUE(yi.pads_intact());
    }
}

struct method_case {
    const char* name;
    std::int32_t code;
    double value;
};

// On x = (0, 1, 5, 6) the uniform grid puts q = 2 in segment 3 and the search
// in segment 2, so the value tells which method ran.
constexpr method_case method_cases[] = {
    {"1: uniform grid", 1, 0},
    {"0: search", 0, 1.5},
    {"2: search", 2, 1.5},
    {"7: search", 7, 1.5},
    {"-1: search", -1, 1.5},
    {"INT32_MIN: search", INT32_MIN, 1.5},
    {"INT32_MAX: search", INT32_MAX, 1.5},
};

TEST(BlendColumns, MethodCodes)
{
    const double x[4] = {0, 1, 5, 6};
    const double y[4] = {0, 1, 3, 4};
    const double xi[1] = {2};
    for (const method_case& c : method_cases) {
        padded_result yi(1);
        blend::blend_columns(4, x, 1, 1, 1, y, xi, yi.data(), c.code);
        EXPECT_SAME_DOUBLE(yi.at(0), c.value) << c.name;
        EXPECT_TRUE(yi.pads_intact()) << c.name;
    }
}

struct empty_case {
    const char* name;
    std::int32_t m, d2, d3;
};

constexpr empty_case empty_cases[] = {
    // no queries
    {"m = 0", 0, 3, 1},
    {"m < 0", -1, 3, 1},
    // no columns
    {"d2 = 0", 3, 0, 1},
    {"d3 = 0", 3, 2, 0},
    {"d2 < 0", 3, -1, 3},
    {"d3 < 0", 3, 2, -2},
    {"both negative", 3, -2, -3},
};

// Nothing at all is written, though the buffer has room for a few rows.
TEST(BlendColumns, NoQueriesOrNoColumnsWriteNothing)
{
    const std::vector<double> y = line_table(6);
    for (const empty_case& c : empty_cases) {
        for (std::int32_t method : {1, 0}) {
            padded_result yi(18);
            blend::blend_columns(4, line_edges, c.m, c.d2, c.d3, y.data(), line_queries, yi.data(), method);
            EXPECT_TRUE(yi.untouched()) << c.name << ", method " << method;
        }
    }
}

}  // namespace
