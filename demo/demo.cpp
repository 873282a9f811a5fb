// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The main job: loads the modules into the substitute host, runs the worked
// examples and a large generated call, and prints results and throughput.

#include "array.hpp"
#include "loader.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using subhost::array;
using subhost::call_result;
using subhost::module;

// Runs one call, timing it; returns the result array (the caller frees it).
array* timed_call(const module& mod, const std::vector<array*>& inputs, double& seconds)
{
    // The clock is read immediately before and after the gateway call, so building the inputs and
    // freeing the result stay out of the measured time.
    const auto start = std::chrono::steady_clock::now();
    call_result r = mod.call(inputs);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A raised error ends the whole program with status 1, so callers use the returned array
    // without checking for failure.
    if (r.raised) {
        std::fprintf(stderr, "error %s: %s\n", r.error_id.c_str(), r.error_message.c_str());
        std::exit(1);
    }
    return r.output;
}

void colblend_demo(const std::string& dir)
{
    const module colblend(subhost::module_file(dir, "colblend"));
    std::printf("colblend, worked example: x = 0:3, y(i,c) = 10c + i^2, xi = (-0.5, 1.25, 3.5)\n");
    std::vector<double> table;
    // The row index runs fastest because the host stores arrays column by column: c = 1 gives 11,
    // 14, 19, 26, then c = 2 starts at 21.
    for (int c = 1; c <= 3; ++c) {
        for (int i = 1; i <= 4; ++i) table.push_back(10.0 * c + i * i);
    }
    array* x = subhost::double_row({0, 1, 2, 3});
    array* y = subhost::double_array({4, 3}, table);
    array* xi = subhost::double_column({-0.5, 1.25, 3.5});
    // Method code 1 selects the uniform grid and 0 the search; both calls share the same inputs,
    // so only the code array is made anew.
    for (std::int32_t method : {1, 0}) {
        array* code = subhost::int32_scalar(method);
        double seconds = 0;
        array* yi = timed_call(colblend, {x, y, xi, code}, seconds);
        std::printf("  method %d, columns of the 3-by-3 result:", method);
        const std::vector<double> v = subhost::values_of(yi);
        // Column c, counted from 0, starts at 3 * c because each column holds one value per query.
        // For c = 1 the elements printed are 3, 4 and 5.
        for (std::size_t c = 0; c < 3; ++c) std::printf("  (%g, %g, %g)", v[3 * c], v[3 * c + 1], v[3 * c + 2]);
        std::printf("\n");
        subhost::destroy_array(yi);
        subhost::destroy_array(code);
    }
    // The inputs must outlive both calls. The three pointers are reused for the larger arrays
    // below, so freeing them later would lose these.
    for (array* a : {x, y, xi}) subhost::destroy_array(a);

    // A generated table: 1000 equally spaced edges, 8 columns, 1e6 queries.
    const int n = 1000, columns = 8, m = 1000000;
    std::vector<double> edges(n), values(static_cast<std::size_t>(n) * columns), queries(m);
    for (int i = 0; i < n; ++i) edges[i] = 0.5 * i;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::sin(0.001 * static_cast<double>(i));
    // The fixed seed gives the same queries on every run, and the unsigned 64-bit arithmetic wraps
    // around by definition.
    std::uint64_t state = 42;
    for (double& q : queries) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps 53 bits, which a double holds exactly, and the divisor is 2^53, so the
        // fraction lies in [0, 1). Queries thus run from -10 to just under 510, past both ends of
        // the edges, which span 0 to 499.5.
        q = -10.0 + 520.0 * static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    x = subhost::double_column(edges);
    y = subhost::double_array({n, columns}, values);
    xi = subhost::double_column(queries);
    // Best of five calls, as in Octave's demo: the first call into a fresh
    // 64 MB result also pays for the kernel's first touch of its pages.
    const int repeats = 5;
    std::printf("colblend, %d queries, %d edges, %d columns (best of %d calls):\n", m, n, columns, repeats);
    for (std::int32_t method : {1, 0}) {
        array* code = subhost::int32_scalar(method);
        double best = 0;
        double first_value = 0;
        for (int r = 0; r < repeats; ++r) {
            double seconds = 0;
            array* yi = timed_call(colblend, {x, y, xi, code}, seconds);
            // The first call must set best unconditionally, since its starting value of 0 would
            // beat every real time.
            if (r == 0 || seconds < best) best = seconds;
            // The value is copied out before the result is destroyed, because doubles_of points
            // into the array.
            first_value = subhost::doubles_of(yi)[0];
            subhost::destroy_array(yi);
        }
        // Seconds become nanoseconds per query: 0.02 s for 1e6 queries prints as 20. One query
        // here covers all 8 columns.
        std::printf("  %-12s %6.2f ns per query; yi(1,1) = %.17g\n",
                    method == 1 ? "uniform grid" : "search", best * 1e9 / m, first_value);
        subhost::destroy_array(code);
    }
    for (array* a : {x, y, xi}) subhost::destroy_array(a);
}

void vecblend_demo(const std::string& dir)
{
    const module vecblend(subhost::module_file(dir, "vecblend"));
    std::printf("vecblend, unequally spaced edges: x = (0, 1, 3, 7), y = (10, 20, 45, 30), xi = (2, 0.5, -1)\n");
    array* x = subhost::double_row({0, 1, 3, 7});
    array* y = subhost::double_row({10, 20, 45, 30});
    array* xi = subhost::double_row({2.0, 0.5, -1.0});
    array* equi = subhost::text_array("equi");
    for (bool uniform : {true, false}) {
        std::vector<array*> inputs{x, y, xi};
        // The option is selected by the presence of a fourth input; without it the call passes
        // only three.
        if (uniform) inputs.push_back(equi);
        double seconds = 0;
        array* yi = timed_call(vecblend, inputs, seconds);
        const std::vector<double> v = subhost::values_of(yi);
        std::printf("  %-14s yi = (%g, %g, %g)\n", uniform ? "with \"equi\"" : "without", v[0], v[1], v[2]);
        subhost::destroy_array(yi);
    }
    // The text array is left alive here because the timed calls below pass it again; it is freed
    // with the last inputs.
    for (array* a : {x, y, xi}) subhost::destroy_array(a);

    // 1000 equally spaced edges and 1e6 equally spaced queries reaching past
    // both ends. Best of five calls, so that one slow call does not count.
    const int n = 1000, m = 1000000, repeats = 5;
    std::vector<double> edges(n), values(n), queries(m);
    for (int i = 0; i < n; ++i) {
        edges[i] = 0.5 * i;
        values[i] = std::sin(0.01 * i);
    }
    // Starting from 520.0 keeps the arithmetic in double, avoiding integer division. The first
    // query is -10 and the last is 510, beyond the final edge at 499.5.
    for (int j = 0; j < m; ++j) queries[j] = -10.0 + 520.0 * j / (m - 1);
    x = subhost::double_column(edges);
    y = subhost::double_column(values);
    xi = subhost::double_column(queries);
    std::printf("vecblend, %d equally spaced queries, %d edges (best of %d calls):\n", m, n, repeats);
    for (bool uniform : {true, false}) {
        std::vector<array*> inputs{x, y, xi};
        if (uniform) inputs.push_back(equi);
        double best = 0;
        double last_value = 0;
        for (int r = 0; r < repeats; ++r) {
            double seconds = 0;
            array* yi = timed_call(vecblend, inputs, seconds);
            if (r == 0 || seconds < best) best = seconds;
            // Index m - 1 is the result for the query at 510.
            last_value = subhost::doubles_of(yi)[m - 1];
            subhost::destroy_array(yi);
        }
        std::printf("  %-12s %6.2f ns per query; yi(end) = %.17g\n", uniform ? "uniform grid" : "search",
                    best * 1e9 / m, last_value);
    }
    for (array* a : {x, y, xi, equi}) subhost::destroy_array(a);
}

}  // namespace

int main(int argc, char** argv)
{
    // The default directory is relative, so without an argument the program depends on where it is
    // started.
    const std::string dir = argc > 1 ? argv[1] : "build/modules";
    std::printf("== Substitute host (stand-ins for libmx and libmex), modules from %s ==\n", dir.c_str());
    colblend_demo(dir);
    vecblend_demo(dir);
    return 0;
}
