// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The substitute host's loader: opens a module by path, finds its gateway and
// calls it with a list of input arrays, returning either the result array or
// the error that the module raised. Also owns the capturable console.

#include "array.hpp"

#include <memory>
#include <string>
#include <vector>

namespace subhost {

struct call_result {
    array* output = nullptr;  // output slot 1, owned by the caller; null after an error
    bool raised = false;
    std::string error_id;
    std::string error_message;
    // Arrays the module had created when it returned or raised. After an
    // error they are freed again, so only this shows that one was made.
    std::size_t arrays_created = 0;
};

class HOST_API module {
public:
    // Throws std::runtime_error when the library or its gateway is missing.
    explicit module(const std::string& path);
    ~module();
    module(const module&) = delete;
    module& operator=(const module&) = delete;

    // Calls the gateway with nlhs outputs requested. The inputs stay the
    // caller's. After an error every array that the call created is freed.
    call_result call(const std::vector<array*>& inputs, int nlhs = 1) const;

private:
    void* library_;
    void (*gateway_)(const mx_int*, mx_handle*, const mx_int*, const mx_handle*);
};

// The file of module `name` in folder `dir` ("<dir>/<name>.so", or .dll on
// Windows).
HOST_API std::string module_file(const std::string& dir, const std::string& name);

// Everything MEXPRINTF has printed since the last clear.
HOST_API const std::string& console_text();
HOST_API void clear_console();
// Also copy console output to standard output (for the demo).
HOST_API void echo_console(bool on);

}  // namespace subhost
