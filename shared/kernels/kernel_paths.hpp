// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The builds of both methods' kernels, one per instruction set, each in its
// own translation unit with its own flags (kernels_<isa>.cpp defines its
// kernel_path), and the one dispatch point (kernel_paths.cpp, with the table
// of paths). Both modules run the first path that this processor supports;
// tests and benchmarks that build the code themselves may name the path in
// use and force another. The modules read no environment and no settings:
// only code linked with the kernels can force a path.
//
// Every kernel of every path gives the same bits: those of the one-query rule
// of its method. A path changes only how many queries share an operation.
// The contract that every kernel keeps is stated once, at table_kernel below.

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace blend {

// The kernel contract, which both kernels of every path keep:
//
// Arguments: n edges x(1..n); a value table of `columns` columns, column c
// at y + c*n; m queries xi(1..m); a result table of the same columns, column
// c at yi + c*m. Every array may start at any 4-byte boundary.
//
// Results: yi(i, c) is the double that the one-query rule of the method
// (shared/rules/one_query.hpp) gives for xi(i) in column c, for every query
// and column, any NaN where that rule gives a NaN, whatever the placement of
// the arrays and whichever schedule or probe order the kernel takes. Nothing
// outside the m*columns results is written, and nothing at all when m <= 0
// or columns <= 0.
//
// Preconditions: n >= 2, x has passed edges_monotonic, y holds n*columns
// values, yi has room for m*columns and overlaps no input.
using table_kernel = void (*)(std::int32_t n, const double* x, std::int32_t m,
                              std::int64_t columns, const double* y, const double* xi,
                              double* yi);

// What a path needs of the processor beyond the baseline of the build.
enum class cpu_feature { none, avx2, avx512 };

struct kernel_path {
    const char* name;
    int lanes;  // queries per packed operation
    cpu_feature needs;
    table_kernel uniform;  // method 1, the uniform grid
    table_kernel search;   // every other method

    // True when this processor runs the path. Asked in the baseline's code,
    // never in the path's own (whose instructions may not run here).
    bool supported() const;
};

// A fixed list of paths, kept in static storage: choosing a path allocates
// nothing, not even on the first call.
class kernel_path_list {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = kernel_path;
        using difference_type = std::ptrdiff_t;
        using pointer = const kernel_path*;
        using reference = const kernel_path&;

        explicit const_iterator(const kernel_path* const* at) : at_(at) {}
        const kernel_path& operator*() const { return **at_; }
        const kernel_path* operator->() const { return *at_; }
        const_iterator& operator++()
        {
            ++at_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }
        bool operator!=(const const_iterator& o) const { return at_ != o.at_; }

    private:
        const kernel_path* const* at_;
    };
    using value_type = kernel_path;

    kernel_path_list(const kernel_path* const* first, std::size_t count)
        : first_(first), count_(count)
    {
    }
    const_iterator begin() const { return const_iterator(first_); }
    const_iterator end() const { return const_iterator(first_ + count_); }
    const kernel_path& back() const { return *first_[count_ - 1]; }
    std::size_t size() const { return count_; }

private:
    const kernel_path* const* first_;
    std::size_t count_;
};

// Every path built in, preferred first, whether this processor runs it or not.
kernel_path_list kernel_paths();

// The path both modules run: the forced one while a forced_kernel_path is
// alive, else the first supported one, chosen once.
const kernel_path& selected_kernel_path();

// The entry of kernel_paths() with this name, or nullptr.
const kernel_path* find_kernel_path(const char* name);

// For tests and benchmarks: while one of these lives, both modules run
// `path` (if this processor supports it; else nothing is forced and
// forced() is false). Its end restores the automatic choice. One at a time:
// a second one made while another lives forces nothing.
class forced_kernel_path {
public:
    explicit forced_kernel_path(const kernel_path& path);
    ~forced_kernel_path();
    forced_kernel_path(const forced_kernel_path&) = delete;
    forced_kernel_path& operator=(const forced_kernel_path&) = delete;

    bool forced() const { return forced_; }

private:
    bool forced_;
};

}  // namespace blend
