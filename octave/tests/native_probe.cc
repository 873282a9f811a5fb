// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The test module binding_probe (binding_probe.cpp) as an oct-file, over
// the native binding.

#include "host_native.hpp"

#pragma GCC visibility push(default)
DEFUN_DLD (binding_probe, args, nargout, "binding_probe: a test module of the native binding")
{
    return host_native::call_gateway("binding_probe", args, nargout);
}
#pragma GCC visibility pop
