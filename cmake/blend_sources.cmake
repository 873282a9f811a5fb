# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Reads the project's source list (sources.mk, NAME := words a line) into
# CMake variables of the same names, each path made absolute. A change to
# the list reconfigures the build.
set(blend_source_list ${CMAKE_SOURCE_DIR}/sources.mk)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${blend_source_list})
file(STRINGS ${blend_source_list} blend_source_lines REGEX "^[A-Z0-9_]+ *:=")
foreach(line IN LISTS blend_source_lines)
  string(REGEX MATCH "^([A-Z0-9_]+) *:= *(.*)$" matched "${line}")
  separate_arguments(words UNIX_COMMAND "${CMAKE_MATCH_2}")
  set(name ${CMAKE_MATCH_1})
  if(name MATCHES "_SOURCES$")
    list(TRANSFORM words PREPEND ${CMAKE_SOURCE_DIR}/)
  endif()
  set(${name} ${words})
endforeach()
