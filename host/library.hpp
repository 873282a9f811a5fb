// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Shared libraries as the loader sees them: open one by path, find a symbol
// in it, close it. One implementation per platform (library_posix.cpp with
// dlopen, library_windows.cpp with LoadLibrary); nothing else in the host
// knows which one it runs on.

#include <string>

namespace subhost {

// What a module's file name ends in: ".so", or ".dll" on Windows.
extern const char* const library_suffix;

// An open library, or null with the system's reason in `error`. Its own
// dependencies are resolved at once.
void* open_library(const std::string& path, std::string& error);
// The address of the exported symbol, or null when the library has none.
void* library_symbol(void* library, const char* name);
void close_library(void* library);

}  // namespace subhost
