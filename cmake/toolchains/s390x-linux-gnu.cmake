# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Cross build for IBM Z Linux (Debian's s390x, big-endian) with Debian's
# s390x-linux-gnu toolchain (g++-s390x-linux-gnu).
# The test binaries run under qemu-user with the toolchain's library root,
# so CTest runs them on an x86-64 machine as well:
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
# Set CMAKE_CROSSCOMPILING_EMULATOR yourself (empty on a s390x machine) to
# run them some other way.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(BLEND_CROSS_TRIPLE s390x-linux-gnu)
set(BLEND_CROSS_ROOT /usr/${BLEND_CROSS_TRIPLE})
set(CMAKE_C_COMPILER ${BLEND_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BLEND_CROSS_TRIPLE}-g++)

include(${CMAKE_CURRENT_LIST_DIR}/target_root.cmake)

set(BLEND_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/qemu_user.cmake)
