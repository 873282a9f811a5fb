// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Eight doubles per operation with AVX-512F (AVX-512 Foundation alone: no
// other subset is used). Include only from translation units built with
// -mavx512f, and never with fma: the lanes must round like the one-query
// rule. The operations and their meaning are listed in lanes.hpp.

#include "isa_namespace.hpp"
#include "element_access.hpp"

#include <cstdint>
// GCC 12's AVX-512 intrinsics start from a deliberately undefined vector,
// which its -W(maybe-)uninitialized reports at every inlined use (GCC bug
// 105593, fixed in GCC 13): a false alarm inside the compiler's own header.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Clang cannot have AVX-512F without FMA (see shared/CMakeLists.txt); GCC can.
#if defined(__FMA__) && !defined(__clang__)
#error "the AVX-512 path must be built without fma"
#endif
#if !defined(__AVX512F__)
#error "lanes_avx512.hpp needs a unit built with -mavx512f"
#endif

namespace blend {
inline namespace BLEND_ISA {

struct avx512_lanes {
    static constexpr int width = 8;
    using vec = __m512d;
    using index = __m256i;  // eight 32-bit lanes
    using mask = __mmask8;  // one bit a lane

    static vec broadcast(double d) { return _mm512_set1_pd(d); }
    static vec load(const double* p) { return _mm512_loadu_pd(p); }
    static void store(double* p, vec v) { _mm512_storeu_pd(p, v); }
    static vec load_aligned(const double* p) { return _mm512_load_pd(p); }
    static void store_aligned(double* p, vec v) { _mm512_store_pd(p, v); }
    // Eight 8-byte stores, for a result vector off the 64-byte boundary.
    static void store_lanes(double* p, vec v)
    {
        double d[width];
        _mm512_storeu_pd(d, v);
        for (int j = 0; j < width; ++j) write_element(p, j, d[j]);
    }

    static vec add(vec a, vec b) { return _mm512_add_pd(a, b); }
    static vec sub(vec a, vec b) { return _mm512_sub_pd(a, b); }
    static vec mul(vec a, vec b) { return _mm512_mul_pd(a, b); }
    static vec div(vec a, vec b) { return _mm512_div_pd(a, b); }
    // vmaxpd and vminpd return their second operand unless the comparison of
    // the first with it holds, NaN included, as in every encoding.
    static vec max(vec a, vec b) { return _mm512_max_pd(a, b); }
    static vec min(vec a, vec b) { return _mm512_min_pd(a, b); }

    static index truncate(vec v) { return _mm512_cvttpd_epi32(v); }
    static void store_index(std::int32_t* p, index i)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), i);
    }

    // Each lane loads its two neighbours as one unaligned pair; the pairs of
    // lanes 0-3 and of lanes 4-7 fill one vector each, which two permutes
    // sort into left and right. (As for AVX2, plain loads rather than a
    // gather.)
    static void neighbours(const double* base, index i, vec& left, vec& right)
    {
        std::int32_t at[width];
        store_index(at, i);
        neighbours(base, at, left, right);
    }
    // The same, from indices kept in memory one by one.
    static void neighbours(const double* base, const std::int32_t* i, vec& left, vec& right)
    {
        pairs(base + i[0], base + i[1], base + i[2], base + i[3], base + i[4], base + i[5],
              base + i[6], base + i[7], left, right);
    }

    // base[i] of each lane, for indices in vector form; base need only be
    // 4-byte aligned, so the lanes are read as elements.
    static vec gather(const double* base, index i)
    {
        std::int32_t at[width];
        store_index(at, i);
        return _mm512_setr_pd(read_element(base, at[0]), read_element(base, at[1]),
                              read_element(base, at[2]), read_element(base, at[3]),
                              read_element(base, at[4]), read_element(base, at[5]),
                              read_element(base, at[6]), read_element(base, at[7]));
    }
    static void load_bracket(const double* base, index i, vec& first, vec& second)
    {
        std::int32_t at[width];
        store_index(at, i);
        pairs(base + 2 * at[0], base + 2 * at[1], base + 2 * at[2], base + 2 * at[3],
              base + 2 * at[4], base + 2 * at[5], base + 2 * at[6], base + 2 * at[7], first, second);
    }

    // Ordered comparisons (false where either is NaN) but not_less, which
    // is true there, as !(a < b) is.
    static mask less(vec a, vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static mask not_less(vec a, vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_NLT_UQ); }
    static mask less_equal(vec a, vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
    static vec select(mask k, vec a, vec b) { return _mm512_mask_blend_pd(k, b, a); }
    static mask unordered(vec a, vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_UNORD_Q); }
    static mask either(mask a, mask b) { return static_cast<mask>(a | b); }
    static mask none() { return 0; }
    static bool any(mask k) { return k != 0; }

private:
    // The pairs (p[0], p[1]) of eight lanes into their firsts and seconds.
    static void pairs(const double* p0, const double* p1, const double* p2, const double* p3,
                      const double* p4, const double* p5, const double* p6, const double* p7,
                      vec& first, vec& second)
    {
        const vec low = quad(p0, p1, p2, p3);   // f0 s0 f1 s1 f2 s2 f3 s3
        const vec high = quad(p4, p5, p6, p7);  // f4 s4 ... f7 s7
        const __m512i firsts = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
        const __m512i seconds = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
        first = _mm512_permutex2var_pd(low, firsts, high);
        second = _mm512_permutex2var_pd(low, seconds, high);
    }
    static vec quad(const double* p0, const double* p1, const double* p2, const double* p3)
    {
        const __m256d a = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p0)),
                                               _mm_loadu_pd(p1), 1);
        const __m256d b = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p2)),
                                               _mm_loadu_pd(p3), 1);
        return _mm512_insertf64x4(_mm512_castpd256_pd512(a), b, 1);
    }
};

}  // namespace BLEND_ISA
}  // namespace blend
