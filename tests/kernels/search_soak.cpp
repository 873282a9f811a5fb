// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// A long run of random search calls (random_searches.hpp) on every kernel
// path this processor has, each result against the one-query rule bit for
// bit. Not part of the suite, which runs a short one: this is for runs of
// 1e9 values and more, for example
//   build/tests/search_soak 1e9 1      (values per path, seed)
// Prints the values compared and the mismatches per path; exits 1 on any
// mismatch.

#include "random_searches.hpp"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

int main(int argc, char** argv)
{
    const double wanted = argc > 1 ? std::atof(argv[1]) : 1e7;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    std::mt19937_64 rng(seed);
    std::map<std::string, std::pair<double, long long>> tally;  // values, mismatches
    double values = 0;
    long long calls = 0;
    bool failed = false;
    while (values < wanted) {
        const blend::test::random_call c = blend::test::draw_call(rng, 1 << 17);
        const std::size_t offset = calls++ % 2 == 0 ? 0 : 8;
        for (const blend::kernel_set& path : blend::kernel_sets()) {
            if (!path.supported()) continue;
            std::string report;
            const long long bad = blend::test::mismatches_in(c, path, offset, report);
            auto& t = tally[path.name];
            t.first += double(c.xi.size()) * double(c.columns);
            t.second += bad;
            if (bad != 0) {
                std::fputs(report.c_str(), stdout);
                failed = true;
            }
        }
        values += double(c.xi.size()) * double(c.columns);
    }
    for (const auto& [name, t] : tally)
        std::printf("%s: %.0f values in %lld calls, %lld mismatches (seed %llu)\n", name.c_str(),
                    t.first, calls, t.second, seed);
    return failed ? 1 : 0;
}
