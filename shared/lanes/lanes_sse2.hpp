// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Two doubles per operation, with the SSE2 instructions that every x86-64
// processor has. Include only from translation units built for SSE2 or more.
// The operations and their meaning are listed in lanes.hpp.

#include "isa_namespace.hpp"
#include "element_access.hpp"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace blend {
inline namespace BLEND_ISA {

struct sse2_lanes {
    static constexpr int width = 2;
    using vec = __m128d;
    using index = __m128i;  // two 32-bit lanes in the low half
    using mask = __m128d;   // all ones in a set lane

    static vec broadcast(double d) { return _mm_set1_pd(d); }
    static vec load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, vec v) { _mm_storeu_pd(p, v); }
    static vec load_aligned(const double* p) { return _mm_load_pd(p); }
    static void store_aligned(double* p, vec v) { _mm_store_pd(p, v); }
    // Two 8-byte stores, for a result vector off the 16-byte boundary (by 8,
    // or by 4 when not even 8-byte aligned).
    static void store_lanes(double* p, vec v)
    {
        write_element(p, 0, _mm_cvtsd_f64(v));
        write_element(p, 1, _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)));
    }

    static vec add(vec a, vec b) { return _mm_add_pd(a, b); }
    static vec sub(vec a, vec b) { return _mm_sub_pd(a, b); }
    static vec mul(vec a, vec b) { return _mm_mul_pd(a, b); }
    static vec div(vec a, vec b) { return _mm_div_pd(a, b); }
    // maxpd and minpd return their second operand unless the comparison of
    // the first with it holds, NaN included: the scalar rule's order.
    static vec max(vec a, vec b) { return _mm_max_pd(a, b); }
    static vec min(vec a, vec b) { return _mm_min_pd(a, b); }

    static index truncate(vec v) { return _mm_cvttpd_epi32(v); }
    static void store_index(std::int32_t* p, index i)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), i);
    }

    // SSE2 has no gather: each lane loads its two neighbours as one unaligned
    // pair, and the two pairs are transposed into left and right.
    static void neighbours(const double* base, index i, vec& left, vec& right)
    {
        const int i0 = _mm_cvtsi128_si32(i);
        const int i1 = _mm_cvtsi128_si32(_mm_srli_si128(i, 4));
        neighbours(base, i0, i1, left, right);
    }
    // The same, from indices kept in memory one by one.
    static void neighbours(const double* base, const std::int32_t* i, vec& left, vec& right)
    {
        neighbours(base, i[0], i[1], left, right);
    }
    static void neighbours(const double* base, std::int32_t i0, std::int32_t i1, vec& left,
                           vec& right)
    {
        const vec a = _mm_loadu_pd(base + i0);
        const vec b = _mm_loadu_pd(base + i1);
        left = _mm_unpacklo_pd(a, b);
        right = _mm_unpackhi_pd(a, b);
    }

    // base[i] of each lane, for indices in vector form; base need only be
    // 4-byte aligned, so the lanes are read as elements.
    static vec gather(const double* base, index i)
    {
        const int i0 = _mm_cvtsi128_si32(i);
        const int i1 = _mm_cvtsi128_si32(_mm_srli_si128(i, 4));
        return _mm_set_pd(read_element(base, i1), read_element(base, i0));
    }
    static void load_bracket(const double* base, index i, vec& first, vec& second)
    {
        const int i0 = _mm_cvtsi128_si32(i);
        const int i1 = _mm_cvtsi128_si32(_mm_srli_si128(i, 4));
        neighbours(base, 2 * i0, 2 * i1, first, second);
    }

    static mask less(vec a, vec b) { return _mm_cmplt_pd(a, b); }
    static mask not_less(vec a, vec b) { return _mm_cmpnlt_pd(a, b); }
    static mask less_equal(vec a, vec b) { return _mm_cmple_pd(a, b); }
    static vec select(mask k, vec a, vec b)
    {
        return _mm_or_pd(_mm_and_pd(k, a), _mm_andnot_pd(k, b));
    }
    static mask unordered(vec a, vec b) { return _mm_cmpunord_pd(a, b); }
    static mask either(mask a, mask b) { return _mm_or_pd(a, b); }
    static mask none() { return _mm_setzero_pd(); }
    static bool any(mask k) { return _mm_movemask_pd(k) != 0; }
};

}  // namespace BLEND_ISA
}  // namespace blend
