// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Two doubles per operation with the Advanced SIMD (NEON) instructions that
// every arm64 processor has. Include only from translation units built for
// arm64. The operations and their meaning are listed in lanes.hpp.
//
// Where NEON's own operations mean something else than the scalar rule, the
// lane type builds the rule's meaning from a compare and a select:
//   - vmaxq_f64 and vminq_f64 give NaN when either operand is NaN, while
//     max(a, b) must be a > b ? a : b (a NaN in a gives b, the clamp's
//     "NaN goes to 0"); so max and min are vcgtq/vcltq and vbslq.
//   - vcvtq_s64_f64 truncates toward zero, as the rule's conversion does;
//     its arguments lie in 0..2^31 - 2, so narrowing to 32 bits keeps them.
// Loads and stores that may meet a 4-byte boundary go through bytes, so
// that no double pointer is assumed aligned.

#include "isa_namespace.hpp"
#include "element_access.hpp"

#include <arm_neon.h>
#include <cstdint>

namespace blend {
inline namespace BLEND_ISA {

struct neon_lanes {
    static constexpr int width = 2;
    using vec = float64x2_t;
    using index = int32x2_t;
    using mask = uint64x2_t;  // all ones in a set lane

    static vec broadcast(double d) { return vdupq_n_f64(d); }
    static vec load(const double* p)
    {
        return vreinterpretq_f64_u8(vld1q_u8(reinterpret_cast<const std::uint8_t*>(p)));
    }
    static void store(double* p, vec v)
    {
        vst1q_u8(reinterpret_cast<std::uint8_t*>(p), vreinterpretq_u8_f64(v));
    }
    static vec load_aligned(const double* p) { return vld1q_f64(p); }
    static void store_aligned(double* p, vec v) { vst1q_f64(p, v); }
    // Two 8-byte stores, for a result vector off the 16-byte boundary.
    static void store_lanes(double* p, vec v)
    {
        write_element(p, 0, vgetq_lane_f64(v, 0));
        write_element(p, 1, vgetq_lane_f64(v, 1));
    }

    static vec add(vec a, vec b) { return vaddq_f64(a, b); }
    static vec sub(vec a, vec b) { return vsubq_f64(a, b); }
    static vec mul(vec a, vec b) { return vmulq_f64(a, b); }
    static vec div(vec a, vec b) { return vdivq_f64(a, b); }
    static vec max(vec a, vec b) { return vbslq_f64(vcgtq_f64(a, b), a, b); }
    static vec min(vec a, vec b) { return vbslq_f64(vcltq_f64(a, b), a, b); }

    static index truncate(vec v) { return vmovn_s64(vcvtq_s64_f64(v)); }
    static void store_index(std::int32_t* p, index i)
    {
        vst1_u8(reinterpret_cast<std::uint8_t*>(p), vreinterpret_u8_s32(i));
    }

    // Each lane loads its two neighbours as one pair; the two pairs are then
    // transposed into left and right.
    static void neighbours(const double* base, index i, vec& left, vec& right)
    {
        neighbours(base, vget_lane_s32(i, 0), vget_lane_s32(i, 1), left, right);
    }
    // The same, from indices kept in memory one by one.
    static void neighbours(const double* base, const std::int32_t* i, vec& left, vec& right)
    {
        neighbours(base, i[0], i[1], left, right);
    }
    static void neighbours(const double* base, std::int32_t i0, std::int32_t i1, vec& left,
                           vec& right)
    {
        const vec a = load(base + i0);
        const vec b = load(base + i1);
        left = vzip1q_f64(a, b);
        right = vzip2q_f64(a, b);
    }

    // base[i] of each lane, for indices in vector form.
    static vec gather(const double* base, index i)
    {
        return vcombine_f64(vdup_n_f64(read_element(base, vget_lane_s32(i, 0))),
                            vdup_n_f64(read_element(base, vget_lane_s32(i, 1))));
    }
    static void load_bracket(const double* base, index i, vec& first, vec& second)
    {
        neighbours(base, 2 * vget_lane_s32(i, 0), 2 * vget_lane_s32(i, 1), first, second);
    }

    // Ordered comparisons (false where either is NaN) but not_less, which
    // is true there, as !(a < b) is.
    static mask less(vec a, vec b) { return vcltq_f64(a, b); }
    static mask not_less(vec a, vec b) { return invert(vcltq_f64(a, b)); }
    static mask less_equal(vec a, vec b) { return vcleq_f64(a, b); }
    static vec select(mask k, vec a, vec b) { return vbslq_f64(k, a, b); }

    // A lane is ordered when both operands equal themselves.
    static mask unordered(vec a, vec b)
    {
        return invert(vandq_u64(vceqq_f64(a, a), vceqq_f64(b, b)));
    }
    static mask either(mask a, mask b) { return vorrq_u64(a, b); }
    static mask none() { return vdupq_n_u64(0); }
    static bool any(mask k) { return (vgetq_lane_u64(k, 0) | vgetq_lane_u64(k, 1)) != 0; }

private:
    static mask invert(mask k) { return veorq_u64(k, vdupq_n_u64(~std::uint64_t{0})); }
};

}  // namespace BLEND_ISA
}  // namespace blend
