// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Memory between two pages that fault on any access, so that a read or write
// one element outside an array stops the test in every build, where only
// valgrind or a sanitizer would see it in heap memory.

#include <gtest/gtest.h>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstring>
#include <vector>

namespace blend::test {

// At least `bytes` of writable pages (one page for 0) between two guard pages.
class guarded_pages {
public:
    explicit guarded_pages(std::size_t bytes = 1)
    {
        const std::size_t page = page_size();
        size_ = (bytes == 0 ? 1 : (bytes + page - 1) / page) * page;
        total_ = size_ + 2 * page;
#if defined(_WIN32)
        void* base = VirtualAlloc(nullptr, total_, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
        DWORD previous = 0;
        if (base == nullptr || !VirtualProtect(static_cast<unsigned char*>(base) + page, size_,
                                               PAGE_READWRITE, &previous)) {
            if (base) VirtualFree(base, 0, MEM_RELEASE);
            ADD_FAILURE() << "no guarded pages";
            return;
        }
#else
        void* base = mmap(nullptr, total_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) {
            ADD_FAILURE() << "no guarded pages";
            return;
        }
        if (mprotect(static_cast<unsigned char*>(base) + page, size_, PROT_READ | PROT_WRITE) != 0) {
            munmap(base, total_);
            ADD_FAILURE() << "no guarded pages";
            return;
        }
#endif
        base_ = static_cast<unsigned char*>(base);
        begin_ = base_ + page;
    }
    ~guarded_pages()
    {
        if (base_ == nullptr) return;
#if defined(_WIN32)
        VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, total_);
#endif
    }
    guarded_pages(const guarded_pages&) = delete;
    guarded_pages& operator=(const guarded_pages&) = delete;

    bool usable() const { return base_ != nullptr; }
    unsigned char* begin() const { return begin_; }
    unsigned char* end() const { return begin_ + size_; }

private:
    static std::size_t page_size()
    {
#if defined(_WIN32)
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize;
#else
        return std::size_t(sysconf(_SC_PAGESIZE));
#endif
    }

    std::size_t size_ = 0;
    std::size_t total_ = 0;
    unsigned char* base_ = nullptr;
    unsigned char* begin_ = nullptr;
};

// A copy of `values` whose last element ends where the writable pages end:
// reading x(n+1) faults.
class doubles_at_page_end {
public:
    explicit doubles_at_page_end(const std::vector<double>& values)
        : pages_(values.size() * sizeof(double))
    {
        if (!pages_.usable()) return;
        unsigned char* at = pages_.end() - values.size() * sizeof(double);
        if (!values.empty()) std::memcpy(at, values.data(), values.size() * sizeof(double));
        data_ = reinterpret_cast<double*>(at);
    }
    const double* data() const { return data_; }

private:
    guarded_pages pages_;
    double* data_ = nullptr;
};

}  // namespace blend::test
