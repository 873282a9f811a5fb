#pragma once
// The builds of both methods' kernels, one per instruction set, each in its
// own translation unit with its own flags (kernels_<name>.cpp). Both modules
// run the first one that this processor supports; tests run each of them.
//
// Every kernel of every path gives the same bits: those of the one-query rule
// of its method. A path changes only how many queries share an operation.

#include <cstddef>
#include <cstdint>

namespace interp {

// Both kernels take the same arguments: a value table of `columns` columns
// (column c at y + c*n) and a result table of the same columns (column c at
// yi + c*m). The preconditions of blend_columns apply.
using table_kernel = void (*)(std::int32_t n, const double* x, std::int32_t m,
                              std::int64_t columns, const double* y, const double* xi,
                              double* yi);

struct kernel_path {
    const char* name;
    int width;  // queries per packed operation
    bool (*supported)();
    table_kernel uniform;  // method 1, the uniform grid
    table_kernel search;   // every other method
};

// One pair of entries per translation unit.
void blend_uniform_sse2(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                        const double* y, const double* xi, double* yi);
void blend_searched_sse2(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                         const double* y, const double* xi, double* yi);
void blend_uniform_neon(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                        const double* y, const double* xi, double* yi);
void blend_searched_neon(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                         const double* y, const double* xi, double* yi);
void blend_uniform_scalar(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                          const double* y, const double* xi, double* yi);
void blend_searched_scalar(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                           const double* y, const double* xi, double* yi);
void blend_uniform_avx2(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                        const double* y, const double* xi, double* yi);
void blend_searched_avx2(std::int32_t n, const double* x, std::int32_t m, std::int64_t columns,
                         const double* y, const double* xi, double* yi);

// A fixed list of paths, kept in static storage: choosing a path allocates
// nothing, not even on the first call.
struct kernel_path_list {
    using value_type = kernel_path;
    using const_iterator = const kernel_path*;

    const kernel_path* first;
    std::size_t count;

    const kernel_path* begin() const { return first; }
    const kernel_path* end() const { return first + count; }
    const kernel_path& back() const { return first[count - 1]; }
    std::size_t size() const { return count; }
};

// Every path built in, preferred first, whether this processor runs it or not.
kernel_path_list kernel_paths();
// The path both modules use: the first supported one, chosen once, unless a
// path has been forced.
const kernel_path& selected_kernel_path();

// For tests and benchmarks: makes both modules run `path` (which the caller
// keeps alive) from the next call on; nullptr returns to the automatic
// choice. Forcing a path this processor lacks is the caller's fault.
void force_kernel_path(const kernel_path* path);

// The entry of kernel_paths() with this name, or nullptr.
const kernel_path* find_kernel_path(const char* name);

}  // namespace interp
