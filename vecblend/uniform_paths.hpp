#pragma once
// The builds of the uniform-grid method, one per instruction set, each in its
// own translation unit with its own flags. blend_vector runs the first one
// that this processor supports; tests run each of them.

#include <cstdint>
#include <vector>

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

// Every path built in, preferred first, whether this processor runs it or not.
const std::vector<uniform_path>& uniform_paths();
// The path blend_vector uses: the first supported one, chosen once.
const uniform_path& selected_uniform_path();

}  // namespace interp
