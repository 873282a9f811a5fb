// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Shared between the two libraries of the substitute host, not for modules.

#include "array.hpp"

#include <vector>

namespace subhost::detail {

// While set, every array that MXCREATENUMERICARRAY730 makes is appended here,
// so that the loader can free what a failed call created.
HOST_API void set_creation_log(std::vector<array*>* log);

// While set, the host's error exit for a call in progress: it never returns.
using error_exit_function = void (*)(const char* id, const char* message);
HOST_API void set_error_exit(error_exit_function exit);

}  // namespace subhost::detail
