// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// A module that does what every gateway must do, create its one result, and
// nothing else, so that the allocations of a call into it are the host's
// alone. Called with a single int32 scalar k it also allocates k blocks, which
// shows that the counting allocator sees what a module allocates. Called with
// two inputs it raises an error after creating its result, which shows what
// the loader counts and frees after an error.

#include "shared/gateway/host_api.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
void* volatile sink;
}

extern "C" HOST_API void MEXFUNCTION(const mx_int* /*nlhs*/, mx_handle* plhs, const mx_int* nrhs,
                                     const mx_handle* prhs)
{
    if (*nrhs == 1 && MXISINT32(&prhs[0]) != 0) {
        std::int32_t blocks = 0;
        std::memcpy(&blocks, MXGETPR(&prhs[0]), sizeof blocks);
        for (std::int32_t i = 0; i < blocks; ++i) {
            sink = std::malloc(16);
            std::free(sink);
        }
    }
    const mx_size ndims = 2;
    const mx_size dims[2] = {1, 1};
    const mx_class double_class = MXCLASSIDFROMCLASSNAME("double", 6);
    const mx_int real = 0;
    plhs[0] = MXCREATENUMERICARRAY730(&ndims, dims, &double_class, &real);
    MXGETPR(&plhs[0])[0] = 0.0;
    if (*nrhs == 2) {
        static const char id[] = "probe:raised";
        static const char message[] = "raised after creating the result";
        MEXERRMSGIDANDTXT(id, message, sizeof id - 1, sizeof message - 1);
    }
}
