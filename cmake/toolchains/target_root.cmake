# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Shared by the toolchain files: libraries and packages come from the
# target's root (BLEND_CROSS_ROOT) only; programs (cmake, objdump, the
# emulator) are the build machine's.
set(CMAKE_FIND_ROOT_PATH ${BLEND_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
