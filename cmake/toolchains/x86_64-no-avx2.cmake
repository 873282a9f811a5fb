# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# The native x86-64 build, with its test binaries run under qemu-user as a
# processor without AVX2 (Nehalem: SSE4.2, no AVX), so that CTest sees what a
# machine of that kind would: the automatic choice of kernel path must be
# SSE2, and no AVX2 instruction may run.
#   cmake -S . -B build-no-avx2 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-no-avx2.cmake
# Naming the system makes this a cross build for CMake, which is what runs
# the tests through the emulator; the compiler and libraries are the
# machine's own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(BLEND_QEMU_X86_64 qemu-x86_64)
  if(BLEND_QEMU_X86_64)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${BLEND_QEMU_X86_64};-cpu;Nehalem"
        CACHE STRING "Runs the test binaries as a processor without AVX2 (qemu-user)")
  endif()
endif()
