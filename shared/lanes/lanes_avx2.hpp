// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Four doubles per operation with AVX2. Include only from translation units
// built with -mavx2, and never with fma: GCC would fuse the blend's multiply
// and add, and the lanes would no longer round like the one-query rule. The
// operations and their meaning are listed in lanes.hpp.

#include "isa_namespace.hpp"
#include "element_access.hpp"

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

#if defined(__FMA__)
#error "the AVX2 path must be built without fma"
#endif

namespace blend {
inline namespace BLEND_ISA {

struct avx2_lanes {
    static constexpr int width = 4;
    using vec = __m256d;
    using index = __m128i;  // four 32-bit lanes
    using mask = __m256d;   // all ones in a set lane

    static vec broadcast(double d) { return _mm256_set1_pd(d); }
    static vec load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, vec v) { _mm256_storeu_pd(p, v); }
    static vec load_aligned(const double* p) { return _mm256_load_pd(p); }
    static void store_aligned(double* p, vec v) { _mm256_store_pd(p, v); }
    // Four 8-byte stores, for a result vector off the 32-byte boundary.
    static void store_lanes(double* p, vec v)
    {
        const __m128d low = _mm256_castpd256_pd128(v);
        const __m128d high = _mm256_extractf128_pd(v, 1);
        write_element(p, 0, _mm_cvtsd_f64(low));
        write_element(p, 1, _mm_cvtsd_f64(_mm_unpackhi_pd(low, low)));
        write_element(p, 2, _mm_cvtsd_f64(high));
        write_element(p, 3, _mm_cvtsd_f64(_mm_unpackhi_pd(high, high)));
    }

    static vec add(vec a, vec b) { return _mm256_add_pd(a, b); }
    static vec sub(vec a, vec b) { return _mm256_sub_pd(a, b); }
    static vec mul(vec a, vec b) { return _mm256_mul_pd(a, b); }
    static vec div(vec a, vec b) { return _mm256_div_pd(a, b); }
    // vmaxpd and vminpd return their second operand unless the comparison of
    // the first with it holds, NaN included, like maxpd and minpd.
    static vec max(vec a, vec b) { return _mm256_max_pd(a, b); }
    static vec min(vec a, vec b) { return _mm256_min_pd(a, b); }

    static index truncate(vec v) { return _mm256_cvttpd_epi32(v); }
    static void store_index(std::int32_t* p, index i)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), i);
    }

    // Each lane loads its two neighbours as one unaligned pair; the four
    // pairs are then transposed into left and right. (A gather would read
    // the same values but is slower than four loads on AMD processors.)
    static void neighbours(const double* base, index i, vec& left, vec& right)
    {
        neighbours(base, lane<0>(i), lane<1>(i), lane<2>(i), lane<3>(i), left, right);
    }
    // The same, from indices kept in memory one by one.
    static void neighbours(const double* base, const std::int32_t* i, vec& left, vec& right)
    {
        neighbours(base, std::uint32_t(i[0]), std::uint32_t(i[1]), std::uint32_t(i[2]),
                   std::uint32_t(i[3]), left, right);
    }
    static void neighbours(const double* base, std::size_t i0, std::size_t i1, std::size_t i2,
                           std::size_t i3, vec& left, vec& right)
    {
        const __m128d a0 = _mm_loadu_pd(base + i0);
        const __m128d a1 = _mm_loadu_pd(base + i1);
        const __m128d a2 = _mm_loadu_pd(base + i2);
        const __m128d a3 = _mm_loadu_pd(base + i3);
        const vec even = _mm256_insertf128_pd(_mm256_castpd128_pd256(a0), a2, 1);  // l0 r0 l2 r2
        const vec odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(a1), a3, 1);   // l1 r1 l3 r3
        left = _mm256_unpacklo_pd(even, odd);
        right = _mm256_unpackhi_pd(even, odd);
    }

    // base[i] of each lane, for indices in vector form; base need only be
    // 4-byte aligned, so the lanes are read as elements.
    static vec gather(const double* base, index i)
    {
        return _mm256_setr_pd(read_element(base, lane<0>(i)), read_element(base, lane<1>(i)),
                              read_element(base, lane<2>(i)), read_element(base, lane<3>(i)));
    }
    static void load_bracket(const double* base, index i, vec& first, vec& second)
    {
        const std::size_t two = 2;
        neighbours(base, two * lane<0>(i), two * lane<1>(i), two * lane<2>(i), two * lane<3>(i),
                   first, second);
    }

    // Ordered comparisons (false where either is NaN) but not_less, which
    // is true there, as !(a < b) is.
    static mask less(vec a, vec b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static mask not_less(vec a, vec b) { return _mm256_cmp_pd(a, b, _CMP_NLT_UQ); }
    static mask less_equal(vec a, vec b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static vec select(mask k, vec a, vec b) { return _mm256_blendv_pd(b, a, k); }
    static mask unordered(vec a, vec b) { return _mm256_cmp_pd(a, b, _CMP_UNORD_Q); }
    static mask either(mask a, mask b) { return _mm256_or_pd(a, b); }
    static mask none() { return _mm256_setzero_pd(); }
    static bool any(mask k) { return _mm256_movemask_pd(k) != 0; }

private:
    // Lane J of an index, which is never negative: read unsigned, it needs
    // no sign extension before it addresses memory.
    template <int J>
    static std::uint32_t lane(index i)
    {
        return std::uint32_t(_mm_extract_epi32(i, J));
    }
};

}  // namespace BLEND_ISA
}  // namespace blend
