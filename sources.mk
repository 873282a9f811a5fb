# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# The source files of both modules, by layer, and the flags of the wide paths:
# the one list that every build recipe reads. CMake reads it through
# cmake/blend_sources.cmake, the package's Makefile includes it,
# octave/build_mex.m and octave/package/make_package.sh parse it, and
# octave/tests/matlab_recipe.sh holds the MATLAB commands of docs/matlab.md
# to it.
# tests/check_layers.sh fails when a .cpp file under shared/, colblend/ or
# vecblend/ is missing here, or a file named here is missing.
#
# Paths run from the project's top. Each line is NAME := words, with no
# continuation lines and no make functions, so that CMake and Octave can read
# it as plain text.

# The modules: each has a folder with <name>/gateway.cpp.
BLEND_MODULES := colblend vecblend

# The edge check (the one-query rule itself is header-only).
BLEND_RULES_SOURCES := shared/rules/edges.cpp
# Both methods' kernels: the borrowed tables, and the baseline's kernel sets
# with the dispatch table (kernel_sets.cpp).
BLEND_KERNELS_SOURCES := shared/kernels/borrowed_tables.cpp shared/kernels/kernel_sets.cpp
# The AVX2 path: x86-64 only, compiled on its own with BLEND_AVX2_FLAGS, and
# the dispatch (kernel_sets.cpp) built with -DBLEND_HAVE_AVX2=1. -mno-fma is
# explicit so that no flag added later (a -march, say) brings fusion in.
BLEND_AVX2_SOURCES := shared/kernels/kernels_avx2.cpp
BLEND_AVX2_FLAGS := -mavx2 -mno-fma
# The AVX-512 path likewise (AVX-512F alone), with -DBLEND_HAVE_AVX512=1 on
# the dispatch. Clang leaves -mno-fma out here: its AVX-512F implies FMA, and
# -ffp-contract=off alone keeps fused operations out.
BLEND_AVX512_SOURCES := shared/kernels/kernels_avx512.cpp
BLEND_AVX512_FLAGS := -mavx512f -mno-fma
# The console message that every module carries (gateway/console.hpp).
BLEND_CONSOLE_SOURCES := shared/gateway/console.cpp

COLBLEND_KERNEL_SOURCES := colblend/blend_columns.cpp
COLBLEND_GATEWAY_SOURCES := colblend/gateway.cpp
VECBLEND_KERNEL_SOURCES := vecblend/blend_vector.cpp
VECBLEND_GATEWAY_SOURCES := vecblend/gateway.cpp
