// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// AVX-512 code where the module-file check must refuse it, one form per
// object (BLEND_PROBE_FORM): ZMM arithmetic in a function of no instruction
// set's name, and an EVEX-only instruction on XMM registers (vpternlogq:
// no ZMM or opmask register in its text, only its bytes tell) in a function
// named for AVX2. The functions ask for AVX-512 by attribute, so that no
// build flag names it. The objects are read, never linked or run.
#include <immintrin.h>

#define PROBE_AVX512 __attribute__((target("avx512f,avx512vl")))
#if BLEND_PROBE_FORM == 1
PROBE_AVX512 __m512d probe_zmm(__m512d a, __m512d b) { return _mm512_add_pd(a, b); }
#else
namespace avx2 {
PROBE_AVX512 __m128i probe_evex(__m128i a, __m128i b, __m128i c)
{
    return _mm_ternarylogic_epi64(a, b, c, 0x96);
}
}  // namespace avx2
#endif
