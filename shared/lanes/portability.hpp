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

#include <cstdint>

// The processor's own answers: CPUID and the extended control register XCR0
// (XGETBV). Windows compilers (MSVC, clang-cl, MinGW-w64) have them in
// <intrin.h>; GCC and Clang elsewhere in <cpuid.h>, and XGETBV as one
// instruction of our own.
#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)
#define BLEND_X86 1
#if defined(_WIN32)
#include <intrin.h>
#elif BLEND_GNU_COMPATIBLE
#include <cpuid.h>
#endif
#else
#define BLEND_X86 0
#endif

// The routines here are compiled into every kernel set that uses them, so
// each kernel set gets its own copy under its own name (isa_namespace.hpp).
namespace blend {
inline namespace BLEND_ISA {

// Asks for the cache line holding p, to be read soon. Only a hint: it never
// faults, whatever p points at, and changes no result.
BLEND_ALWAYS_INLINE void blend_prefetch(const void* p)
{
#if BLEND_GNU_COMPATIBLE
    __builtin_prefetch(p);
#elif BLEND_X86
    _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
#else
    (void)p;
#endif
}

// What the processor and the system support, from the processor's own
// answers. A feature counts only when the system also saves the registers it
// uses on every switch of thread (XCR0): without that, the instructions run
// but a thread switch would corrupt their registers.
struct cpu_features {
    bool avx2 = false;
    bool avx512 = false;  // F, CD, BW, DQ and VL (blend_cpu_has_avx512)
};

#if BLEND_X86 && (defined(_WIN32) || BLEND_GNU_COMPATIBLE)
#define BLEND_HAS_FEATURE_QUERY 1

struct cpuid_answer {
    std::uint32_t eax, ebx, ecx, edx;
};

inline cpuid_answer blend_cpuid(std::uint32_t leaf, std::uint32_t subleaf)
{
#if defined(_WIN32)
    int r[4];
    __cpuidex(r, static_cast<int>(leaf), static_cast<int>(subleaf));
    return {static_cast<std::uint32_t>(r[0]), static_cast<std::uint32_t>(r[1]),
            static_cast<std::uint32_t>(r[2]), static_cast<std::uint32_t>(r[3])};
#else
    cpuid_answer a;
    __cpuid_count(leaf, subleaf, a.eax, a.ebx, a.ecx, a.edx);
    return a;
#endif
}

// XCR0: the register states that the system saves. XGETBV faults unless
// CPUID leaf 1 reports OSXSAVE, so ask only then. (GCC's and Clang's
// _xgetbv needs the xsave target, which the function's attribute gives.)
#if BLEND_GNU_COMPATIBLE
__attribute__((target("xsave")))
#endif
inline std::uint64_t blend_xcr0()
{
#if defined(_WIN32)
    return _xgetbv(0);
#else
    std::uint32_t low, high;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<std::uint64_t>(high) << 32) | low;
#endif
}

inline cpu_features blend_cpu_features()
{
    // CPUID leaf 1, ECX; leaf 7 subleaf 0, EBX; XCR0.
    constexpr std::uint32_t osxsave = 1u << 27, avx = 1u << 28;
    constexpr std::uint32_t avx2 = 1u << 5;
    constexpr std::uint32_t avx512 = (1u << 16) | (1u << 17) | (1u << 28) | (1u << 30) | (1u << 31);
    constexpr std::uint64_t xmm_ymm_state = (1u << 1) | (1u << 2);
    constexpr std::uint64_t opmask_zmm_state = (1u << 5) | (1u << 6) | (1u << 7);
    cpu_features f;
    const std::uint32_t last_leaf = blend_cpuid(0, 0).eax;
    if (last_leaf < 7) return f;
    const std::uint32_t leaf1 = blend_cpuid(1, 0).ecx;
    if ((leaf1 & osxsave) == 0 || (leaf1 & avx) == 0) return f;
    const std::uint64_t xcr0 = blend_xcr0();
    if ((xcr0 & xmm_ymm_state) != xmm_ymm_state) return f;
    const std::uint32_t leaf7 = blend_cpuid(7, 0).ebx;
    f.avx2 = (leaf7 & avx2) != 0;
    f.avx512 = f.avx2 && (leaf7 & avx512) == avx512 && (xcr0 & opmask_zmm_state) == opmask_zmm_state;
    return f;
}
#else
#define BLEND_HAS_FEATURE_QUERY 0
// No processor feature beyond the baseline where it cannot be asked.
inline cpu_features blend_cpu_features() { return {}; }
#endif

// True when this processor runs AVX2 instructions and the system saves
// their registers. False on every other processor.
inline bool blend_cpu_has_avx2() { return blend_cpu_features().avx2; }

// True when this processor runs AVX-512 F, CD, BW, DQ and VL instructions
// (and AVX2) and the system saves the opmask and ZMM registers as well as the
// YMM ones. GCC and Clang build the AVX-512 set with -mavx512f and so use F
// alone; MSVC's /arch:AVX512 may use all five. Every processor with AVX-512
// since the first server ones has the five (only the Xeon Phi lacked some).
inline bool blend_cpu_has_avx512() { return blend_cpu_features().avx512; }

}  // namespace BLEND_ISA
}  // namespace blend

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
