// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The lane type of the baseline build: what every translation unit without
// flags of its own uses for its packed arithmetic. Wider lane types are
// included only by the translation unit built for them.
//
// Every lane type offers the same operations with the same meaning, each
// rounded once to double per lane, so that a kernel written over a lane type
// gives the one-query rule's bits on every one of them:
//   vec       W doubles;           index   W 32-bit integers;
//   mask      W lane flags;        width   W
//   broadcast(d), load(p) and store(p, v) at any 4-byte boundary,
//   load_aligned(p) and store_aligned(p, v) at a W*8-byte boundary,
//   store_lanes(p, v): W 8-byte stores,
//   add, sub, mul, div;
//   max(a, b) = a > b ? a : b and min(a, b) = a < b ? a : b (a NaN in a
//   gives b, exactly as the scalar rule's comparisons do);
//   truncate(v): toward zero into index (arguments lie in 0..2^31 - 2);
//   store_index(p, i): W int32 at any 4-byte boundary;
//   neighbours(base, i, left, right): left = base[i], right = base[i + 1],
//   for i an index or a pointer to W int32;
//   load_bracket(base, i, first, second): entry i of a table of pairs,
//   first = base[2i], second = base[2i + 1] (the bracket table's loads);
//   gather(base, i) = base[i];
//   less(a, b) = a < b, less_equal(a, b) = a <= b (false where either is
//   NaN) and not_less(a, b) = !(a < b) (true there), as masks;
//   select(k, a, b) = k ? a : b;
//   unordered(a, b): a lane is set where a or b is NaN; either(a, b): the
//   union of two masks; none(): no lane set; any(mask): some lane set.
// lanes_test.cpp holds every lane type to these meanings on one table of
// cases, NaN and signed zeros included.
//
// The baseline is chosen here, at compile time, and nowhere else:
//   BLEND_LANES_SCALAR defined (the build's scalar option): scalar_pair_lanes,
//     and no packed set at all;
//   x86-64: sse2_lanes (every x86-64 processor has SSE2);
//   arm64: neon_lanes (every arm64 processor has Advanced SIMD);
//   any other processor: scalar_pair_lanes.
// BLEND_PACKED_SSE2 or BLEND_PACKED_NEON tells which packed baseline, if any,
// was chosen, so that the list of kernel sets follows it.

#include "isa_namespace.hpp"

#if defined(BLEND_LANES_SCALAR)
#include "lanes_scalar.hpp"
namespace blend {
inline namespace BLEND_ISA {
using baseline_lanes = scalar_pair_lanes;
}  // namespace BLEND_ISA
}  // namespace blend
#elif defined(__SSE2__) || defined(_M_X64)
#define BLEND_PACKED_SSE2 1
#include "lanes_sse2.hpp"
namespace blend {
inline namespace BLEND_ISA {
using baseline_lanes = sse2_lanes;
}  // namespace BLEND_ISA
}  // namespace blend
#elif defined(__aarch64__) || defined(_M_ARM64)
#define BLEND_PACKED_NEON 1
#include "lanes_neon.hpp"
namespace blend {
inline namespace BLEND_ISA {
using baseline_lanes = neon_lanes;
}  // namespace BLEND_ISA
}  // namespace blend
#else
#include "lanes_scalar.hpp"
namespace blend {
inline namespace BLEND_ISA {
using baseline_lanes = scalar_pair_lanes;
}  // namespace BLEND_ISA
}  // namespace blend
#endif
