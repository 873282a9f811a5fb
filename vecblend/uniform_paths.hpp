#pragma once
// The builds of the uniform-grid method, one per instruction set, each in its
// own translation unit with its own flags. blend_vector runs the first one
// that this processor supports; tests run each of them.

#include <cstddef>
#include <cstdint>

namespace interp {

using uniform_kernel = void (*)(std::int32_t n, const double* x, std::int32_t m, const double* y,
                                const double* xi, double* yi);

struct uniform_path {
    const char* name;
    int width;  // queries per group
    bool (*supported)();
    uniform_kernel run;
};

// One entry per translation unit (blend_vector_<name>.cpp).
void blend_uniform_sse2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                        const double* xi, double* yi);
void blend_uniform_avx2(std::int32_t n, const double* x, std::int32_t m, const double* y,
                        const double* xi, double* yi);

// A fixed list of paths, kept in static storage: choosing a path allocates
// nothing, not even on the first call.
struct uniform_path_list {
    using value_type = uniform_path;
    using const_iterator = const uniform_path*;

    const uniform_path* first;
    std::size_t count;

    const uniform_path* begin() const { return first; }
    const uniform_path* end() const { return first + count; }
    const uniform_path& back() const { return first[count - 1]; }
    std::size_t size() const { return count; }
};

// Every path built in, preferred first, whether this processor runs it or not.
uniform_path_list uniform_paths();
// The path blend_vector uses: the first supported one, chosen once, unless a
// path has been forced.
const uniform_path& selected_uniform_path();

// For tests and benchmarks: makes blend_vector run `path` (which the caller
// keeps alive) from the next call on; nullptr returns to the automatic
// choice. Forcing a path this processor lacks is the caller's fault.
void force_uniform_path(const uniform_path* path);

// The entry of uniform_paths() with this name, or nullptr.
const uniform_path* find_uniform_path(const char* name);

}  // namespace interp
