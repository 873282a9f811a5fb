// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The namespace of the instruction set that a translation unit is built for.
//
// Every routine that a kernel path compiles (the lanes, the stages, the
// one-query rule, element access) lives in blend::BLEND_ISA, an inline
// namespace named from the compiler's own target macros. A unit built with
// -mavx2 therefore emits blend::avx2::find_interval, and the baseline's units
// emit blend::sse2::find_interval: two names, never one weak symbol of which
// the linker may keep the AVX2 copy for every caller. That holds at any
// optimisation level, with or without LTO and in any link order, and it needs
// no attribute or flag of its own: the namespace follows the flags that
// actually built the code. Callers write blend::find_interval as before and
// reach the copy of their own instruction set.
//
// The names, from the widest target macro the compiler defines:
//   avx512, avx2, avx  (x86-64 with those flags; the project builds its
//                      AVX-512 and AVX2 paths so, a whole-build -mavx or
//                      -march gives the third)
//   sse2               the x86-64 baseline
//   neon               the arm64 baseline
//   generic            any other processor
// Code outside the kernels (the gateways' checks, the dispatch table, the
// borrowed tables) has one copy for the whole module and stays in blend.

#if defined(__AVX512F__)
#define BLEND_ISA avx512
#elif defined(__AVX2__)
#define BLEND_ISA avx2
#elif defined(__AVX__)
#define BLEND_ISA avx
#elif defined(__SSE2__) || defined(_M_X64)
#define BLEND_ISA sse2
#elif defined(__aarch64__) || defined(_M_ARM64)
#define BLEND_ISA neon
#else
#define BLEND_ISA generic
#endif
