# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Shared by the toolchain files of Linux cross builds: the test binaries run
# under qemu-user (Debian package qemu-user) with the toolchain's library
# root, so CTest runs them on the build machine as well. BLEND_QEMU names
# the emulator, BLEND_CROSS_ROOT the root. A CMAKE_CROSSCOMPILING_EMULATOR
# given on the command line (empty on a machine of the target's kind) wins.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(BLEND_QEMU_PROGRAM ${BLEND_QEMU})
  if(BLEND_QEMU_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${BLEND_QEMU_PROGRAM};-L;${BLEND_CROSS_ROOT}"
        CACHE STRING "Runs the test binaries (qemu-user, Debian package qemu-user)")
  endif()
endif()
