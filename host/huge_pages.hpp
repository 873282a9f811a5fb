// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Transparent huge pages for large results, shared by the substitute host
// (host/mx.cpp) and the native Octave binding (octave/native/host_native.cpp).
//
// The first touch of a fresh 4 KB page costs more than the kernels' work on
// it, so a result of huge_page_threshold bytes or more is advised with
// MADV_HUGEPAGE before the kernel writes it, as NumPy does for its arrays.
// Only whole 2 MB pages inside the buffer are advised: the range never
// starts before the buffer nor ends after it, since advice past the end would
// touch memory the buffer does not own.

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace huge_pages {

constexpr std::size_t huge_page_threshold = std::size_t{4} << 20;
constexpr std::uintptr_t huge_page_size = std::uintptr_t{2} << 20;

struct page_range {
    std::uintptr_t first;   // the first advised address, a multiple of huge_page_size
    std::uintptr_t length;  // bytes advised, a multiple of huge_page_size; 0: none
};

// The whole huge pages inside [begin, begin + bytes), or an empty range when
// the buffer is under the threshold or holds no whole huge page.
constexpr page_range advised_range(std::uintptr_t begin, std::size_t bytes)
{
    if (bytes < huge_page_threshold) return {0, 0};
    const std::uintptr_t first = (begin + huge_page_size - 1) & ~(huge_page_size - 1);
    const std::uintptr_t last = (begin + bytes) & ~(huge_page_size - 1);
    return last > first ? page_range{first, last - first} : page_range{0, 0};
}

// Advises the whole huge pages of a buffer of bytes at data; a no-op off
// Linux. The advice is a hint: its failure changes nothing but speed.
inline void advise(void* data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const page_range range = advised_range(reinterpret_cast<std::uintptr_t>(data), bytes);
    if (range.length != 0) madvise(reinterpret_cast<void*>(range.first), range.length, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace huge_pages
