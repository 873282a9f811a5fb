// Copyright (c) 2026, The colblend and vecblend authors
// SPDX-License-Identifier: BSD-3-Clause

#pragma once
// Bit-exact comparison of doubles for the test tables. Results are defined
// bit for bit, so two doubles agree when their bits do; only NaN is compared
// as a class, since which NaN comes out is not defined. Failures print hex
// floats, which show the last bit that decimal output hides.

#include "exact_doubles.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace blend::test {

inline std::string hex(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

inline std::string hex_list(const double* v, std::size_t count)
{
    std::string text = "(";
    for (std::size_t i = 0; i < count; ++i) text += (i ? ", " : "") + hex(v[i]);
    return text + ")";
}

inline ::testing::AssertionResult same_double_format(const char* actual_text, const char* expected_text,
                                                     double actual, double expected)
{
    if (same_double(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual_text << " is " << hex(actual) << ", expected "
                                         << expected_text << " = " << hex(expected);
}

}  // namespace blend::test

#define EXPECT_SAME_DOUBLE(actual, expected) \
    EXPECT_PRED_FORMAT2(::blend::test::same_double_format, actual, expected)
