# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Reads what each module offers and needs (cmake -P, run by CTest):
#  - it exports MEXFUNCTION and nothing else, so that no routine of the
#    module can stand in for a host's or another module's;
#  - a Windows DLL imports from the host's libmx and libmex and from system
#    DLLs alone: it carries its own copy of the compiler's runtime, which the
#    host's folders need not hold.
# MODULES is a |-separated list; FORMAT is "elf" (NM) or "pe" (OBJDUMP).
string(REPLACE "|" ";" modules "${MODULES}")
foreach(file IN LISTS modules)
  if(FORMAT STREQUAL "pe")
    execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE table RESULT_VARIABLE status)
    # The export names follow the "[Ordinal/Name Pointer] Table" line, one
    # per line as "[   0] NAME", up to the next blank line.
    string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" names "${table}")
    string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" exports "${names}")
    list(TRANSFORM exports REPLACE "^\\[ *[0-9]+\\] " "")
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${table}")
    list(TRANSFORM imports REPLACE "^DLL Name: " "")
    foreach(dll IN LISTS imports)
      string(TOLOWER "${dll}" dll)
      if(NOT dll MATCHES "^(libmx|libmex|kernel32|msvcrt|api-ms-win-.*)\\.dll$")
        message(FATAL_ERROR "${file} needs ${dll}, which the host does not provide")
      endif()
    endforeach()
  else()
    execute_process(COMMAND ${NM} -D --defined-only ${file} OUTPUT_VARIABLE table RESULT_VARIABLE status)
    string(REGEX MATCHALL "[0-9a-f]+ [A-Za-z] [^\n]+" exports "${table}")
    list(TRANSFORM exports REPLACE "^[0-9a-f]+ [A-Za-z] " "")
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot read the symbols of ${file}")
  endif()
  if(NOT exports STREQUAL "MEXFUNCTION")
    message(FATAL_ERROR "${file} exports [${exports}], not MEXFUNCTION alone")
  endif()
endforeach()
