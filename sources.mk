# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# The source files of both modules and of their bindings, by layer, the
# flags that results depend on and the wide paths' flags and defines: the
# one list that every build recipe reads. CMake reads it through cmake/blend_sources.cmake, the
# package's Makefile includes it, octave/build_mex.m and
# octave/package/make_package.sh parse it.
# tests/checks/check_layers.sh fails when a .cpp or .cc file under shared/,
# colblend/, vecblend/ or octave/ (its tests aside) is missing here, a file
# named here is missing, a recipe writes one of the flags or defines below
# by hand, or the commands of docs/matlab.md disagree with this list.
#
# Paths run from the project's top. Each line is NAME := words, with no
# continuation lines and no make functions, so that CMake and Octave can read
# it as plain text. A list whose name has _OCT_ in it is built into the
# oct-files alone; every other list goes into the MEX files as well.

# Results are defined bit for bit: every unit of every build gets these. No
# a*b + c is fused (GCC fuses whenever FMA is enabled) and nothing relaxes
# IEEE semantics. MSVC has no flag against fusion: /fp:precise keeps it out
# from Visual Studio 2022 on.
BLEND_RESULT_FLAGS := -ffp-contract=off -fno-fast-math
BLEND_MSVC_RESULT_FLAGS := /fp:precise

# The modules: each has a folder with <name>/gateway.cpp.
BLEND_MODULES := colblend vecblend

# The edge check (the one-query rule itself is header-only).
BLEND_RULES_SOURCES := shared/rules/edges.cpp
# Both methods' kernels: the borrowed tables, and the baseline's kernel sets
# with the dispatch table (kernel_sets.cpp).
BLEND_KERNELS_SOURCES := shared/kernels/borrowed_tables.cpp shared/kernels/kernel_sets.cpp
# The AVX2 path: x86-64 only, compiled on its own with BLEND_AVX2_FLAGS, and
# the dispatch (kernel_sets.cpp) with BLEND_AVX2_DEFINES. -mno-fma is
# explicit so that no flag added later (a -march, say) brings fusion in.
BLEND_AVX2_SOURCES := shared/kernels/kernels_avx2.cpp
BLEND_AVX2_FLAGS := -mavx2 -mno-fma
BLEND_MSVC_AVX2_FLAGS := /arch:AVX2
BLEND_AVX2_DEFINES := BLEND_HAVE_AVX2=1
# The AVX-512 path likewise (AVX-512F alone), with BLEND_AVX512_DEFINES on
# the dispatch. Clang leaves -mno-fma out here: its AVX-512F implies FMA, and
# -ffp-contract=off alone keeps fused operations out.
BLEND_AVX512_SOURCES := shared/kernels/kernels_avx512.cpp
BLEND_AVX512_FLAGS := -mavx512f -mno-fma
BLEND_MSVC_AVX512_FLAGS := /arch:AVX512
BLEND_AVX512_DEFINES := BLEND_HAVE_AVX512=1
# The console message that every module carries (gateway/console.hpp).
BLEND_CONSOLE_SOURCES := shared/gateway/console.cpp

COLBLEND_KERNEL_SOURCES := colblend/blend_columns.cpp
COLBLEND_GATEWAY_SOURCES := colblend/gateway.cpp
VECBLEND_KERNEL_SOURCES := vecblend/blend_vector.cpp
VECBLEND_GATEWAY_SOURCES := vecblend/gateway.cpp

# The bindings to GNU Octave: the C MEX binding in every .mex (MATLAB's
# too), the native binding in every .oct, and each module's DEFUN_DLD
# source, <name>.cc.
BLEND_MEX_BINDING_SOURCES := octave/host_binding.cpp
BLEND_OCT_BINDING_SOURCES := octave/native/host_native.cpp
COLBLEND_OCT_SOURCES := octave/native/colblend.cc
VECBLEND_OCT_SOURCES := octave/native/vecblend.cc
