# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# cmake -DTABLE=<golden_results.txt> -DOUTPUT=<.cpp> -P embed_table.cmake:
# the table's lines, comments and blank lines left out, as an array of C++
# string literals (the table holds no quotes, backslashes or semicolons).
file(STRINGS ${TABLE} lines REGEX "^[^#]")
set(text "// Generated from ${TABLE} by embed_table.cmake: do not edit.\n")
string(APPEND text "#include <cstddef>\n\nnamespace blend::test {\n\n")
string(APPEND text "extern const char* const golden_lines[] = {\n")
foreach(line IN LISTS lines)
  string(APPEND text "    \"${line}\",\n")
endforeach()
string(APPEND text "};\n")
string(APPEND text "extern const std::size_t golden_line_count = sizeof golden_lines / sizeof golden_lines[0];\n")
string(APPEND text "\n}  // namespace blend::test\n")
file(WRITE ${OUTPUT} "${text}")
