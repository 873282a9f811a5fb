// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#include "counting_allocator.hpp"

#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define BLEND_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BLEND_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace {
// Both variables start from constants, so allocations made during program startup, before any
// constructor has run, already find counting off.
bool counting = false;
std::size_t allocations = 0;

void note_allocation()
{
    if (counting) ++allocations;
}
}  // namespace

#if defined(BLEND_SANITIZER_ALLOCATOR)

// Declared here: GCC installs no allocator_interface.h.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*on_allocation)(const volatile void*, std::size_t), void (*on_free)(const volatile void*));

namespace {
void on_allocation(const volatile void*, std::size_t) { note_allocation(); }
// Frees leave the count alone; the hook exists because the install call takes a pair.
void on_free(const volatile void*) {}

// Installing from a static initializer puts the hooks in place without a call from any test.
const bool hooked = __sanitizer_install_malloc_and_free_hooks(on_allocation, on_free) != 0;
}  // namespace

#else

// glibc's own entry points, which its malloc and friends are aliases of.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size)
{
    // Noted before the request is made, so one that fails counts too.
    note_allocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    note_allocation();
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size)
{
    // One call counts once, whether the block grows, shrinks or moves.
    note_allocation();
    return __libc_realloc(block, size);
}
void* memalign(std::size_t alignment, std::size_t size)
{
    note_allocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    note_allocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size)
{
    note_allocation();
    void* p = __libc_memalign(alignment, size);
    // Failure is reported through the return value, and *block keeps what it held.
    if (p == nullptr) return ENOMEM;
    *block = p;
    return 0;
}
// Uncounted, so three malloc and free pairs add 3, not 6.
void free(void* block) { __libc_free(block); }
}  // extern "C"

#endif

namespace blend::test {

void start_counting()
{
    allocations = 0;
    counting = true;
}

std::size_t stop_counting()
{
    // Switched off first, so what the caller allocates afterwards, such as failure messages, stays
    // out of the total.
    counting = false;
    return allocations;
}

}  // namespace blend::test
