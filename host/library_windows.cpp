// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// Shared libraries through LoadLibrary, on Windows.

#include "library.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace subhost {

const char* const library_suffix = ".dll";

void* open_library(const std::string& path, std::string& error)
{
    // Windows paths separate with backslashes; some loader modes refuse '/'.
    std::string native = path;
    for (char& c : native) {
        if (c == '/') c = '\\';
    }
    // No error box for a missing dependency: the failure comes back here.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
    HMODULE library = LoadLibraryA(native.c_str());
    const DWORD code = GetLastError();
    SetErrorMode(previous);
    if (library == nullptr) error = "LoadLibrary failed with system error " + std::to_string(code);
    return reinterpret_cast<void*>(library);
}

void* library_symbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void close_library(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace subhost
