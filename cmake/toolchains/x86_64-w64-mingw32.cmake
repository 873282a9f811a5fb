# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Cross build for 64-bit Windows with Debian's MinGW-w64 toolchain
# (g++-mingw-w64-x86-64). The test binaries run under wine (wine64), so CTest
# runs them on a Linux machine as well:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
# Set CMAKE_CROSSCOMPILING_EMULATOR yourself (empty on Windows) to run them
# some other way. The baseline is SSE2, as for every x86-64 build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(BLEND_CROSS_TRIPLE x86_64-w64-mingw32)
set(BLEND_CROSS_ROOT /usr/${BLEND_CROSS_TRIPLE})
# The POSIX thread model, the common one in MinGW-w64 distributions: its C++
# library has std::mutex, which GoogleTest needs on Windows (the win32
# model's has none before GCC 13).
set(CMAKE_C_COMPILER ${BLEND_CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BLEND_CROSS_TRIPLE}-g++-posix)

include(${CMAKE_CURRENT_LIST_DIR}/target_root.cmake)

# wine with a prefix of its own in the build folder, no debug chatter, and
# the DLLs the test programs load on its search path: the substitute host's
# (build/host) and the compiler's runtime (libstdc++, libgcc, winpthread).
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(BLEND_WINE wine)
  if(BLEND_WINE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                    OUTPUT_VARIABLE blend_runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(blend_runtime_dir "${blend_runtime_dll}" DIRECTORY)
    set(blend_dll_dirs "${CMAKE_BINARY_DIR}/host:${blend_runtime_dir}:${BLEND_CROSS_ROOT}/lib")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "sh;${CMAKE_CURRENT_LIST_DIR}/../wine-run;${CMAKE_BINARY_DIR}/wine-prefix;${blend_dll_dirs}"
        CACHE STRING "Runs the Windows test binaries (wine, Debian packages wine and wine64)")
  endif()
endif()
