// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The namespace of the instruction set that a translation unit is built for.
//
// Every routine that a kernel set compiles (the lanes, the schedules, the
// one-query rule, element access) lives in blend::BLEND_ISA, an inline
// namespace named from the compiler's own target macros. A unit built with
// -mavx2 therefore emits blend::avx2::find_interval and the baseline's unit
// blend::sse2::find_interval: two names, never one weak symbol of which the
// linker may keep the AVX2 copy for every caller, at any optimisation level,
// with or without LTO, in any link order. Callers write blend::find_interval
// and reach the copy of their own instruction set.
//
// The names, from the widest target macro the compiler defines:
//   avx512, avx2       the units of the AVX-512 and AVX2 sets
//   avx                a whole build with -mavx or a -march that implies it,
//                      which must not share a name with the baseline's copies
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
