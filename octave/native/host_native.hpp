// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// The native Octave binding: the host operations of shared/gateway/host_api.hpp over
// Octave's own C++ API, for modules built as oct-files. Each module's
// DEFUN_DLD hands its call to call_gateway, which runs the module's
// unchanged MEXFUNCTION on the caller's arrays.

#include <octave/oct.h>

namespace host_native {

// Calls MEXFUNCTION with the inputs read in place and returns the array it
// created in output slot 1, handed to Octave without a copy. Errors go
// through Octave's error machinery as "<name>: <message>" with the
// gateway's identifier; whatever the call owned is released on the way out.
octave_value_list call_gateway(const char* name, const octave_value_list& args, int nargout);

}  // namespace host_native
