# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# GoogleTest compiled from the sources that Debian's googletest package ships
# (/usr/src/googletest), with the project's own compiler and flags. A cross
# build cannot use the build machine's libgtest, so it builds these instead.
# Defines GTest::gtest and GTest::gtest_main, as find_package(GTest) does.
set(BLEND_GTEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH
    "GoogleTest sources (the googletest folder of Debian's googletest package)")
if(NOT EXISTS ${BLEND_GTEST_SOURCE_DIR}/src/gtest-all.cc)
  message(FATAL_ERROR "GoogleTest sources not found in ${BLEND_GTEST_SOURCE_DIR}: "
                      "install the Debian package googletest or set BLEND_GTEST_SOURCE_DIR")
endif()

find_package(Threads REQUIRED)

add_library(blend_gtest STATIC ${BLEND_GTEST_SOURCE_DIR}/src/gtest-all.cc)
target_include_directories(blend_gtest SYSTEM PUBLIC ${BLEND_GTEST_SOURCE_DIR}/include)
target_include_directories(blend_gtest PRIVATE ${BLEND_GTEST_SOURCE_DIR})
target_link_libraries(blend_gtest PUBLIC Threads::Threads)
# GoogleTest's own code is not ours to warn about.
target_compile_options(blend_gtest PRIVATE -w)

add_library(blend_gtest_main STATIC ${BLEND_GTEST_SOURCE_DIR}/src/gtest_main.cc)
target_link_libraries(blend_gtest_main PUBLIC blend_gtest)
target_compile_options(blend_gtest_main PRIVATE -w)

add_library(GTest::gtest ALIAS blend_gtest)
add_library(GTest::gtest_main ALIAS blend_gtest_main)
