// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Times one module call through the substitute host, on data files written by
// the peer comparison (raw little-endian doubles), and prints the median
// nanoseconds per query. The call includes what a host call costs: the
// gateway's checks and the creation of the result array.
//
//   peer_calls MODULE.so x.bin y.bin xi.bin COLUMNS METHOD
//
// METHOD: 0 search, 1 uniform grid (colblend's code; vecblend gets "equi").

#include "host/array.hpp"
#include "host/loader.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<double> read_doubles(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "cannot open %s\n", path);
        std::exit(2);
    }
    std::vector<double> v;
    double buf[4096];
    std::size_t got;
    while ((got = std::fread(buf, sizeof(double), 4096, f)) > 0) v.insert(v.end(), buf, buf + got);
    std::fclose(f);
    return v;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s MODULE.so x.bin y.bin xi.bin COLUMNS METHOD\n", argv[0]);
        return 2;
    }
    const std::string module_path = argv[1];
    const bool vector_module = module_path.find("vecblend") != std::string::npos;
    const std::vector<double> x = read_doubles(argv[2]);
    const std::vector<double> y = read_doubles(argv[3]);
    const std::vector<double> xi = read_doubles(argv[4]);
    const auto columns = mx_size(std::atoll(argv[5]));
    const int method = std::atoi(argv[6]);
    const auto n = mx_size(x.size());

    subhost::module mod(module_path);
    std::vector<subhost::array*> inputs = {
        subhost::double_column(x),
        subhost::double_array({n, columns}, y),
        subhost::double_column(xi),
    };
    if (vector_module) {
        if (method == 1) inputs.push_back(subhost::text_array("equi"));
    } else {
        inputs.push_back(subhost::int32_scalar(method));
    }

    // Enough calls for 0.3 s, at least 5; the median of their times.
    std::vector<double> seconds;
    double total = 0;
    while (seconds.size() < 5 || (total < 0.3 && seconds.size() < 100000)) {
        const auto start = std::chrono::steady_clock::now();
        subhost::call_result r = mod.call(inputs);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (r.raised) {
            std::fprintf(stderr, "%s: %s\n", r.error_id.c_str(), r.error_message.c_str());
            return 1;
        }
        subhost::destroy_array(r.output);
        seconds.push_back(s);
        total += s;
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%.4f\n", seconds[seconds.size() / 2] * 1e9 / double(xi.size()));
    for (subhost::array* a : inputs) subhost::destroy_array(a);
    return 0;
}
