#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# check_isa_separation_test.sh CXX (the C++ compiler)
# check_isa_separation.sh fails, with its message, on each fault planted in a
# small object: VEX code (vmovsd, vmulsd, vaddsd, a ymm register) in a
# function whose name lacks avx2, a function of an AVX2 unit without the name,
# and no AVX2 code where some is expected. It passes the same code in an avx2
# function and the virtual-machine instructions, which begin with v but are
# no VEX. OBJDUMP names the objdump, as for the check.
set -eu
[ -n "${1:-}" ] || { echo "usage: check_isa_separation_test.sh CXX" >&2; exit 2; }
cxx=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/planted_faults.sh"
check() { (cd "$work" && sh "$here/check_isa_separation.sh" "$@"); }

# object <name> <flags> <source>: $work/<name>.o, compiled from <source>.
object() {
  printf '%s\n' "$3" > "$work/$1.cpp"
  "$cxx" -O2 -c $2 "$work/$1.cpp" -o "$work/$1.o"
}

# Baseline functions (no avx2 in their names) holding VEX code.
object twice -mavx 'double twice(double a, double b) { return a * b; }'
expect fail 'twice\(double, double\) holds vmulsd' check twice.o
for insn in 'vmovsd %xmm0, %xmm1, %xmm2' 'vaddsd %xmm0, %xmm1, %xmm2' 'vmulsd %xmm0, %xmm1, %xmm2' \
            'vmovapd %ymm0, %ymm1' 'vaddpd %ymm0, %ymm1, %ymm2'; do
  name=$(printf '%s' "$insn" | tr -c 'a-z0-9' _)
  object "$name" '' "namespace blend { void find_interval() { __asm__ volatile(\"$insn\"); } }"
  expect fail "blend::find_interval\\(\\) holds ${insn%% *}.*outside the AVX2 path" check "$name.o"
done
# The same in an avx2 function passes, and is the AVX2 code that
# --expect-avx2 looks for; without it, --expect-avx2 fails.
object avx2 '' 'namespace blend { namespace avx2 { void find_interval() { __asm__ volatile("vaddpd %ymm0, %ymm1, %ymm2"); } } }'
expect pass 'code only in their paths' check --expect-avx2 avx2.o
object plain '' 'double twice(double a, double b) { return a * b; }'
expect fail 'no AVX2 code in any avx2 function' check --expect-avx2 plain.o
# An AVX2 unit that defines a function without its instruction set's name.
expect fail 'defines twice\(double, double\), whose name lacks its instruction set' check --unit twice.o avx2.o
expect pass 'code only in their paths' check --unit avx2.o avx2.o
# A unit built for clang's link-time optimisation is LLVM bitcode, read by its
# symbols: with this compiler where it makes bitcode, else with clang++ where
# that is installed.
is_bitcode() { case $(od -An -N4 -tx1 "$1" | tr -d ' \n') in 4243c0de|dec0170b) ;; *) return 1 ;; esac; }
for lto_cxx in "$cxx" clang++; do
  command -v "$lto_cxx" >/dev/null 2>&1 || continue
  printf 'double twice(double a, double b) { return a * b; }\n' > "$work/lto.cpp"
  "$lto_cxx" -O2 -flto -c "$work/lto.cpp" -o "$work/lto.o" 2>/dev/null && is_bitcode "$work/lto.o" || continue
  printf 'namespace blend { namespace avx2 { double twice(double a, double b) { return a * b; } } }\n' > "$work/lto_avx2.cpp"
  "$lto_cxx" -O2 -flto -mavx2 -c "$work/lto_avx2.cpp" -o "$work/lto_avx2.o"
  expect fail 'lto.o: defines twice\(double, double\), whose name lacks its instruction set' check --unit lto.o
  expect pass 'code only in their paths' check --unit lto_avx2.o
  echo "LLVM bitcode units read with ${NM:-llvm-nm} ($lto_cxx -flto)"
  break
done
# The virtual-machine instructions and verr/verw are no VEX.
object vmx '' 'void machine() { __asm__ volatile("vmcall\n vmlaunch\n vmresume\n vmxoff\n vmread %rax, %rbx\n vmwrite %rax, %rbx\n vmfunc\n vmrun\n vmmcall\n vmload\n vmsave\n verr %ax\n verw %ax"); }'
expect pass 'code only in their paths' check vmx.o

finish "check_isa_separation.sh fails on every planted fault and passes the clean objects (${OBJDUMP:-objdump})"
