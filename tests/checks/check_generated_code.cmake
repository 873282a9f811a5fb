# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Reads the machine code of the kernels (cmake -P, run by CTest):
#  - no fused multiply-add or multiply-subtract anywhere in OBJECTS or
#    MODULES: a fused operation rounds once where the rules round twice.
#    GCC fuses by default wherever the processor has the instructions, as
#    on every one of these but x86-64's baseline:
#      x86-64   vfmadd..., vfmsub..., vfnmadd..., vfnmsub...
#      Arm      fmadd, fmsub, fnmadd, fnmsub; vector fmla, fmls
#      POWER    fmadd, fmsub, fnmadd, fnmsub (and ...s); VSX xsmaddadp,
#               xsmaddmdp, xvmaddadp, xsnmsubadp and the rest of x[sv]n?m(add|sub)
#      IBM Z    madbr, madb, msdbr, msdb (and ...eb); vector vfma, vfms,
#               vfnma, vfnms with their db/sb/xb and w... forms
#      RISC-V   fmadd.d, fmsub.d, fnmadd.d, fnmsub.d (and .s); vector
#               vfmacc, vfmsac, vfnmacc, vfnmsac, vfmadd, vfwmacc, ...;
#  - with EXPECT_SCALAR, no packed double arithmetic either (x86 ...pd,
#    Arm operations on .2d vectors): the scalar fallback is what runs;
#  - the AVX2 and AVX-512 objects define no shared symbol but their own: an
#    out-of-line copy of a shared inline routine built with -mavx2 (or
#    -mavx512f) could be the one the linker keeps, and the baseline path
#    would then run AVX2 (or AVX-512) instructions.
# OBJECTS is a |-separated list (the kernel's objects), MODULES likewise.
string(REPLACE "|" ";" objects "${OBJECTS}")
string(REPLACE "|" ";" modules "${MODULES}")
foreach(file IN LISTS objects modules)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${file}
                  OUTPUT_VARIABLE code RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${file}")
  endif()
  string(REGEX MATCH "[ \t](v?f(n)?m(add|sub)[0-9a-z.]*|fml[as]|x[sv]n?m(add|sub)[a-z]*|[vw]fn?m[as]([sdx]b)?|m[as][de]br?|v?fw?n?m(acc|sac)[0-9a-z.]*)[ \t]"
         fused "${code}")
  if(fused)
    message(FATAL_ERROR "fused multiply-add (${fused}) in ${file}")
  endif()
  if(EXPECT_SCALAR)
    string(REGEX MATCH "[ \t](v?(add|sub|mul|div|max|min)pd|cvttpd2dq)[ \t]|[ \t]f(add|sub|mul|div|max|min)[ \t]+v[0-9]+\\.2d"
           packed "${code}")
    if(packed)
      message(FATAL_ERROR "packed double arithmetic (${packed}) in ${file}, a scalar build")
    endif()
  endif()
endforeach()

set(avx2_objects 0)
foreach(file IN LISTS objects)
  # By the object's own name: a build folder may have avx2 in its name too.
  get_filename_component(object_name "${file}" NAME)
  if(NOT object_name MATCHES "avx2|avx512")
    continue()
  endif()
  set(isa "${CMAKE_MATCH_0}")
  math(EXPR avx2_objects "${avx2_objects} + 1")
  execute_process(COMMAND ${NM} -C --defined-only ${file}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm failed on ${file}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    # Global, weak and unique definitions only; local ones stay in the file.
    # DW.ref.* is the word that unwind tables use to reach the C++ runtime's
    # personality routine: data the runtime owns, never code of this file.
    if(NOT line MATCHES "^[0-9a-f]+ [TWVDBRu] (.*)$")
      continue()
    endif()
    set(symbol "${CMAKE_MATCH_1}")
    if(NOT symbol MATCHES "${isa}" AND NOT symbol MATCHES "^DW\\.ref\\.")
      message(FATAL_ERROR "${file} defines a shared symbol: ${symbol}")
    endif()
  endforeach()
endforeach()
if(avx2_objects EQUAL 0 AND EXPECT_AVX2)
  message(FATAL_ERROR "no AVX2 object among ${objects}")
endif()
