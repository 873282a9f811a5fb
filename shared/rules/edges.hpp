// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
#include <cstdint>

namespace blend {

// Decides whether x(1..n) may serve as an edge vector. Needs n >= 2: x(1) and
// x(2) are read whatever n is. Any n up to 2^31 - 1: no counter steps past n.
//
// Works on the differences d(i) = x(i) - x(i-1), never on comparisons between
// edges. The sign of a difference is -1 when d < 0 and +1 otherwise, so +0,
// -0, NaN and +inf all count as +1.
//   - d(2) == 0 (either zero): false. A NaN d(2) is not zero and counts rising.
//   - every later d(i) must have the sign of d(2); the first that does not
//     gives false. A few edges after it may still be read, never one outside
//     x(1..n), and they change no answer.
// A rising vector may therefore repeat values after its first pair and hold
// NaN; a falling one may do neither. (+inf, +inf) differ by NaN and pass.
bool edges_monotonic(const double* x, std::int32_t n);

}  // namespace blend
