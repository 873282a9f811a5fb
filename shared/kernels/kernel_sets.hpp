// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The kernel sets, one per instruction set, and the one dispatch point
// (kernel_sets.cpp, which also builds the baseline's sets; kernels_avx2.cpp
// and kernels_avx512.cpp build the wide ones with their own flags). Both
// modules run the first set that this processor supports. Only code linked
// with the kernels can force another: the modules read no environment.

#include <cstddef>
#include <cstdint>

namespace blend {

// The kernel contract, which both kernels of every set keep:
//
// Arguments: n edges x(1..n); a value table of `columns` columns, column c
// at y + c*n; m queries xi(1..m); a result table of the same columns, column
// c at yi + c*m. Every array may start at any 4-byte boundary.
//
// Results: yi(i, c) is the double that the one-query rule of the method
// (one_query in shared/rules/one_query.hpp) gives for xi(i) in column c, any
// NaN where it gives a NaN, whatever the placement of the arrays and
// whichever schedule or probe order the kernel takes. A set changes only how
// many queries share an operation. Nothing outside the m*columns results is
// written, and nothing at all when m <= 0 or columns <= 0.
//
// Preconditions: n >= 2, x has passed edges_monotonic, y holds n*columns
// values, yi has room for m*columns and overlaps no input.
using table_method = void(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                          const double* y, const double* xi, double* yi);
using table_kernel = table_method*;

// What a set needs of the processor beyond the baseline of the build.
enum class cpu_feature { none, avx2, avx512 };

struct kernel_set {
    const char* name;
    int lanes;  // queries per packed operation
    cpu_feature needs;
    table_kernel uniform;  // method 1, the uniform grid (uniform_method.hpp)
    table_kernel search;   // every other method (search_method.hpp)

    // Asked in the baseline's code, never in the set's own.
    bool supported() const;
};

// The sets built in, preferred first, in static storage: choosing a set
// allocates nothing, not even on the first call.
struct kernel_set_list {
    using value_type = kernel_set;
    using const_iterator = const kernel_set*;
    const kernel_set* first;
    std::size_t count;

    const kernel_set* begin() const { return first; }
    const kernel_set* end() const { return first + count; }
    const kernel_set& back() const { return first[count - 1]; }
    std::size_t size() const { return count; }
};

// Every set built in, whether this processor runs it or not.
kernel_set_list kernel_sets();

// The forced set while a forced_kernel_set lives, else the first supported
// one, chosen once.
const kernel_set& selected_kernel_set();

// The entry of kernel_sets() with this name, or nullptr.
const kernel_set* find_kernel_set(const char* name);

// For tests and benchmarks: while one of these lives, both modules run `set`
// if this processor supports it (else forced() is false). One at a time: a
// second one made while another lives forces nothing.
class forced_kernel_set {
public:
    explicit forced_kernel_set(const kernel_set& set);
    ~forced_kernel_set();
    forced_kernel_set(const forced_kernel_set&) = delete;
    forced_kernel_set& operator=(const forced_kernel_set&) = delete;

    bool forced() const { return forced_; }

private:
    bool forced_;
};

}  // namespace blend
