// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The one place that names what differs between compilers: forced inlining,
// unrolling, prefetch, the processor-feature query and symbol export. Every
// other file uses these and no builtin or attribute of its own. An unknown
// compiler gets plain forms that are always correct and at worst slower:
// ordinary inline, no prefetch, and no processor feature beyond the baseline.

#if defined(__GNUC__) || defined(__clang__)
#define BLEND_GNU_COMPATIBLE 1
#else
#define BLEND_GNU_COMPATIBLE 0
#endif

// For the few routines whose inlining decides the speed of a loop (a group's
// arithmetic is a few dozen instructions; left to itself GCC calls it once
// per group, which costs about a tenth of the throughput).
#if BLEND_GNU_COMPATIBLE
#define BLEND_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define BLEND_ALWAYS_INLINE inline
#endif

// Unrolls the loop that follows n times: BLEND_UNROLL(16) before a `for`.
// The lanes of a batch are independent; unrolled, their loads overlap.
#if BLEND_GNU_COMPATIBLE
#define BLEND_PRAGMA(text) _Pragma(#text)
#define BLEND_UNROLL(n) BLEND_PRAGMA(GCC unroll n)
#else
#define BLEND_UNROLL(n)
#endif

#include "isa_namespace.hpp"

// The two routines here are compiled into every kernel path, so each path
// gets its own copy under its own name (isa_namespace.hpp).
namespace interp {
inline namespace BLEND_ISA {

// Asks for the cache line holding p, to be read soon. Only a hint: it never
// faults, whatever p points at, and changes no result.
BLEND_ALWAYS_INLINE void blend_prefetch(const void* p)
{
#if BLEND_GNU_COMPATIBLE
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// True when this processor runs AVX2 instructions (and the system saves their
// registers). False on every other processor and wherever it cannot be asked.
inline bool blend_cpu_has_avx2()
{
#if BLEND_GNU_COMPATIBLE && (defined(__x86_64__) || defined(__i386__))
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace BLEND_ISA
}  // namespace interp

// Symbol export. BLEND_EXPORT marks what a shared library offers to whoever
// loads or links it: a module's gateway, a host library's operations.
// Everything else stays inside the library that defines it. On Windows the
// mark goes on the declarations that the defining library compiles; a
// library or program that only calls the function reaches it through the
// import library, so the same declaration serves both sides.
#if defined(_WIN32)
#define BLEND_EXPORT __declspec(dllexport)
#elif BLEND_GNU_COMPATIBLE
#define BLEND_EXPORT __attribute__((visibility("default")))
#else
#define BLEND_EXPORT
#endif
