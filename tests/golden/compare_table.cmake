# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# cmake -DGENERATOR=<golden_generator> -DTABLE=<golden_results.txt> -P compare_table.cmake:
# fails unless the generator writes the committed table exactly, so that the
# table never drifts from the fixtures that define it.
execute_process(COMMAND ${GENERATOR} OUTPUT_VARIABLE generated RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${status})")
endif()
file(READ ${TABLE} committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "${TABLE} is not what its generator writes: run `make golden` on x86-64 "
                      "and review the difference")
endif()
