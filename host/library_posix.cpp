// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Shared libraries through dlopen, on Linux, macOS and other POSIX systems.

#include "library.hpp"

#include <dlfcn.h>

namespace subhost {

const char* const library_suffix = ".so";

void* open_library(const std::string& path, std::string& error)
{
    // Each module keeps its symbols to itself, as the host loads it.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) error = dlerror();
    return library;
}

void* library_symbol(void* library, const char* name) { return dlsym(library, name); }

void close_library(void* library) { dlclose(library); }

}  // namespace subhost
