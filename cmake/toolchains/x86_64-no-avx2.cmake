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

# BLEND_QEMU_CPU names the processor (default Nehalem; SandyBridge has AVX
# but not AVX2). Without qemu-user the configure stops: the suites would
# otherwise run on this machine's own processor and prove nothing.
set(BLEND_QEMU_CPU Nehalem CACHE STRING "The processor that qemu-user emulates for the tests")
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(BLEND_QEMU_X86_64 qemu-x86_64)
  if(NOT BLEND_QEMU_X86_64)
    message(FATAL_ERROR "qemu-x86_64 not found: install Debian's qemu-user (make deps-no-avx2)")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR "${BLEND_QEMU_X86_64};-cpu;${BLEND_QEMU_CPU}"
      CACHE STRING "Runs the test binaries as a processor without AVX2 (qemu-user)")
endif()
