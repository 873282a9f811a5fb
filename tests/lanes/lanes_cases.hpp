// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The table of cases that every lane type's operations run on, and the run
// itself, written once over a lane type. The run only computes: it writes
// each operation's result per case and lane into plain arrays, which the
// checks (lanes_test.cpp) hold to the scalar rule of each operation. It uses
// nothing but the lane type and plain arrays, so that a translation unit
// built for a wider instruction set (lanes_avx2_run.cpp, lanes_avx512_run.cpp) shares no inline
// code with the baseline's.

#include <cstdint>
#include <cstring>
#include <limits>

namespace blend::test {

struct lane_case {
    const char* name;
    double a, b;
};

// Operand pairs for the arithmetic, the comparisons, max and min, select
// and the masks. Every case lands in every lane of a run.
constexpr double lanes_nan = std::numeric_limits<double>::quiet_NaN();
constexpr double lanes_inf = std::numeric_limits<double>::infinity();
constexpr lane_case lane_cases[] = {
    // ordinary
    {"1, 2", 1.0, 2.0},
    {"2, 1", 2.0, 1.0},
    {"equal", 3.0, 3.0},
    {"-1.5, 0.25", -1.5, 0.25},
    {"0.1, 0.2 (rounding)", 0.1, 0.2},
    // signed zeros: equal, so max and min give b
    {"+0, -0", 0.0, -0.0},
    {"-0, +0", -0.0, 0.0},
    {"-0, -0", -0.0, -0.0},
    {"+0, 1", 0.0, 1.0},
    // NaN on either side, or both: every comparison false, max and min give b
    {"NaN, 1", lanes_nan, 1.0},
    {"1, NaN", 1.0, lanes_nan},
    {"-NaN, -0", -lanes_nan, -0.0},
    {"NaN, NaN", lanes_nan, lanes_nan},
    // infinities and the ends of the range
    {"inf, -inf", lanes_inf, -lanes_inf},
    {"-inf, inf", -lanes_inf, lanes_inf},
    {"inf, inf", lanes_inf, lanes_inf},
    {"inf, 0", lanes_inf, 0.0},
    {"largest, 2", 1.7976931348623157e308, 2.0},
    {"subnormal, 0.5", 4.9406564584124654e-324, 0.5},
};
constexpr int lane_case_count = sizeof lane_cases / sizeof lane_cases[0];

// Values that truncate() takes: whole and fractional, in 0..2^31 - 2, and -0.
constexpr double truncated_values[] = {0.0,        -0.0,      0.5,        1.0,        1.9999999999999998,
                                       2.0,        123456.75, 2147483645.5, 2147483646.0, 1e-300};
constexpr int truncated_count = sizeof truncated_values / sizeof truncated_values[0];

// Indices that the memory operations take, into a base of 16 doubles.
constexpr std::int32_t lane_indices[] = {0, 3, 7, 1, 6, 2, 5, 4};
constexpr int lane_index_count = sizeof lane_indices / sizeof lane_indices[0];
constexpr int base_count = 16;

// The largest width of any lane type.
constexpr int max_width = 8;

// Per run: start s puts case (s + j) % lane_case_count into lane j; every
// array holds lane_case_count * max_width entries, [s * max_width + j].
struct lane_results {
    static constexpr int size = lane_case_count * max_width;
    int width;
    double add[size], sub[size], mul[size], div[size], max[size], min[size];
    double broadcast[size], load[size], load_aligned[size], store_lanes[size];
    // Masks, each read through select(mask, 1, 0); any() per start.
    double less[size], less_equal[size], not_less[size], unordered[size], either[size], none[size];
    bool any_less[lane_case_count], any_none[lane_case_count];
    // select(less(a, b), a, b): a where a < b, else b.
    double select[size];
    // truncate and store_index: start s puts truncated_values[(s + j) % count] in lane j.
    std::int32_t truncated[truncated_count * max_width];
    // neighbours (index vector and index array), load_bracket, gather: start s takes
    // lane_indices[(s + j) % count] in lane j; base at a 4-byte boundary.
    double left[lane_index_count * max_width], right[lane_index_count * max_width];
    double left_at[lane_index_count * max_width], right_at[lane_index_count * max_width];
    double first[lane_index_count * max_width], second[lane_index_count * max_width];
    double gathered[lane_index_count * max_width];
};

// The base that the memory operations read: base[k] = 10 + k, with -0 at 4
// and a NaN at 9, so that a value that is moved rather than copied shows.
static constexpr double base_value(int k) { return k == 4 ? -0.0 : k == 9 ? lanes_nan : 10.0 + k; }

template <class L>
void run_lanes(lane_results& r)
{
    using vec = typename L::vec;
    constexpr int W = L::width;
    static_assert(W <= max_width, "a wider lane type needs a wider table");
    r.width = W;
    // Aligned by hand for load_aligned: not every compiler realigns the
    // stack for alignas(64) (MinGW-w64's GCC does not).
    double room[4 * max_width];
    double* const a = reinterpret_cast<double*>((reinterpret_cast<std::uintptr_t>(room) + 63) / 64 * 64);
    double* const b = a + max_width;
    double* const out = b + max_width;
    const vec one = L::broadcast(1.0);
    const vec zero = L::broadcast(0.0);
    for (int s = 0; s < lane_case_count; ++s) {
        for (int j = 0; j < W; ++j) {
            a[j] = lane_cases[(s + j) % lane_case_count].a;
            b[j] = lane_cases[(s + j) % lane_case_count].b;
        }
        const vec va = L::load(a);
        const vec vb = L::load(b);
        const auto put = [&](double* to, vec v) {
            L::store(out, v);
            for (int j = 0; j < W; ++j) to[s * max_width + j] = out[j];
        };
        put(r.add, L::add(va, vb));
        put(r.sub, L::sub(va, vb));
        put(r.mul, L::mul(va, vb));
        put(r.div, L::div(va, vb));
        put(r.max, L::max(va, vb));
        put(r.min, L::min(va, vb));
        put(r.broadcast, L::broadcast(a[0]));
        put(r.load_aligned, L::load_aligned(a));
        put(r.load, va);
        // store_lanes at a 4-byte boundary.
        unsigned char bytes[(max_width + 1) * sizeof(double)];
        L::store_lanes(reinterpret_cast<double*>(bytes + 4), va);
        for (int j = 0; j < W; ++j)
            std::memcpy(&r.store_lanes[s * max_width + j], bytes + 4 + j * sizeof(double), sizeof(double));
        put(r.less, L::select(L::less(va, vb), one, zero));
        put(r.less_equal, L::select(L::less_equal(va, vb), one, zero));
        put(r.not_less, L::select(L::not_less(va, vb), one, zero));
        put(r.unordered, L::select(L::unordered(va, vb), one, zero));
        put(r.either, L::select(L::either(L::less(va, vb), L::unordered(va, vb)), one, zero));
        put(r.none, L::select(L::none(), one, zero));
        r.any_less[s] = L::any(L::less(va, vb));
        r.any_none[s] = L::any(L::none());
        put(r.select, L::select(L::less(va, vb), va, vb));
    }
    for (int s = 0; s < truncated_count; ++s) {
        for (int j = 0; j < W; ++j) a[j] = truncated_values[(s + j) % truncated_count];
        std::int32_t idx[max_width];
        L::store_index(idx, L::truncate(L::load(a)));
        for (int j = 0; j < W; ++j) r.truncated[s * max_width + j] = idx[j];
    }
    unsigned char base_bytes[(2 * base_count + 2) * sizeof(double) + 4];
    for (int k = 0; k < 2 * base_count + 2; ++k) {
        const double v = base_value(k);
        std::memcpy(base_bytes + 4 + k * sizeof(double), &v, sizeof v);
    }
    const double* base = reinterpret_cast<const double*>(base_bytes + 4);
    for (int s = 0; s < lane_index_count; ++s) {
        double* const whole = a;
        std::int32_t idx[max_width];
        for (int j = 0; j < W; ++j) {
            idx[j] = lane_indices[(s + j) % lane_index_count];
            whole[j] = idx[j];
        }
        const typename L::index vi = L::truncate(L::load(whole));
        vec l, rr;
        const auto keep = [&](double* to, vec v) {
            L::store(out, v);
            for (int j = 0; j < W; ++j) to[s * max_width + j] = out[j];
        };
        L::neighbours(base, vi, l, rr);
        keep(r.left, l);
        keep(r.right, rr);
        L::neighbours(base, idx, l, rr);
        keep(r.left_at, l);
        keep(r.right_at, rr);
        L::load_bracket(base, vi, l, rr);
        keep(r.first, l);
        keep(r.second, rr);
        keep(r.gathered, L::gather(base, vi));
    }
}

}  // namespace blend::test
