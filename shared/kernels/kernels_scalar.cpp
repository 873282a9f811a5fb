// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause
//
// The scalar path: both methods with plain doubles, two lanes at a time. The
// path of any processor without a packed one, and in every build the
// reference path that the tests hold the packed ones to.

#include "../lanes/lanes_scalar.hpp"
#include "kernel_path_of.hpp"

namespace blend {

extern const kernel_path scalar_kernel_path = kernel_path_of<scalar_lanes>("scalar", cpu_feature::none);

}  // namespace blend
