# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Cross build for 64-bit RISC-V Linux (Debian's riscv64) with Debian's
# riscv64-linux-gnu toolchain (g++-riscv64-linux-gnu).
# The test binaries run under qemu-user with the toolchain's library root,
# so CTest runs them on an x86-64 machine as well:
#   cmake -S . -B build-riscv64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/riscv64-linux-gnu.cmake
# Set CMAKE_CROSSCOMPILING_EMULATOR yourself (empty on a riscv64 machine) to
# run them some other way.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)

set(BLEND_CROSS_TRIPLE riscv64-linux-gnu)
set(BLEND_CROSS_ROOT /usr/${BLEND_CROSS_TRIPLE})
set(CMAKE_C_COMPILER ${BLEND_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BLEND_CROSS_TRIPLE}-g++)

include(${CMAKE_CURRENT_LIST_DIR}/target_root.cmake)

set(BLEND_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/qemu_user.cmake)
