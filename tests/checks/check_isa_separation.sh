#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Reads the machine code of module files as shipped, whatever built them, and
# checks that the AVX2 path's instructions stay in the AVX2 path's functions:
#  - no function whose name lacks "avx2" holds a VEX- or EVEX-encoded
#    instruction (a mnemonic v..., or a ymm or zmm register): such a
#    function may run on a processor without AVX, where it would die with an
#    illegal instruction;
#  - every function that an AVX2 unit (--unit) defines carries "avx2" in its
#    qualified name (blend::avx2::..., shared/lanes/isa_namespace.hpp), so that no
#    copy built there can stand in for a routine of another path;
#  - with --expect-avx2, each module holds AVX2 code at all: the check sees
#    what it is looking for, and the path is built in;
#  - AVX-512 code (an EVEX-encoded instruction, byte 62 after any legacy
#    prefix, or an opmask register %k0-%k7) only in functions whose name
#    holds "avx512" (blend::avx512::...), which may hold VEX code as well;
#    every function of an AVX-512 unit (--avx512-unit) so named; with
#    --expect-avx512, each module holds EVEX code in such a function.
# The files must keep their symbol tables (check before stripping).
# A unit compiled for clang's link-time optimisation is LLVM bitcode, which
# no objdump reads: its functions are read from its symbol table with
# llvm-nm, and its machine code, made at the link, is read in the modules.
#   check_isa_separation.sh [--expect-avx2] [--expect-avx512] [--unit OBJECT]...
#                           [--avx512-unit OBJECT]... MODULE...
# OBJDUMP names the objdump to use (default: objdump), NM the nm that reads
# LLVM bitcode (default: llvm-nm).
set -eu
objdump=${OBJDUMP:-objdump}
bitcode_nm=${NM:-llvm-nm}
expect_avx2=0
expect_avx512=0
units=""
while [ $# -gt 0 ]; do
  case $1 in
    --expect-avx2) expect_avx2=1; shift ;;
    --unit) units="$units avx2:$2"; shift 2 ;;
    --expect-avx512) expect_avx512=1; shift ;;
    --avx512-unit) units="$units avx512:$2"; shift 2 ;;
    --) shift; break ;;
    -*) echo "check_isa_separation.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || [ -n "$units" ] || { echo "usage: check_isa_separation.sh [--expect-avx2] [--expect-avx512] [--unit OBJECT]... [--avx512-unit OBJECT]... MODULE..." >&2; exit 2; }

status=0
listing=$(mktemp)
trap 'rm -f "$listing" "$listing.nm"' EXIT

# disassemble <file>: the listing, demangled, without raw bytes.
disassemble() {
  if ! "$objdump" -d -C --no-show-raw-insn "$1" > "$listing"; then
    echo "$1: objdump failed"
    return 1
  fi
}

for module in "$@"; do
  disassemble "$module" || { status=1; continue; }
  # A function header is "<address> <name>:"; an instruction line is
  # "<address>:<blanks><mnemonic> <operands>" (GNU objdump puts one tab after
  # the colon, llvm-objdump blanks and a tab). The instructions of the
  # virtual-machine extensions (Intel VMX, AMD SVM) and verr/verw also begin
  # with v but are no VEX: they are excused by their exact names (llvm-objdump
  # spells vmread and vmwrite with a q), and every other v... is VEX or EVEX.
  if ! awk -v file="$module" -v expect="$expect_avx2" '
    /^[0-9a-f]+ <.*>:$/ {
      name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name)
      functions++
      next
    }
    /^ *[0-9a-f]+:[ \t]/ {
      line = $0; sub(/^ *[0-9a-f]+:[ \t]+/, "", line)
      split(line, word, /[ \t]+/)
      mnemonic = word[1]
      wide = (mnemonic ~ /^v/ && mnemonic !~ /^(verr|verw|vmcall|vmclear|vmfunc|vmgexit|vmlaunch|vmload|vmmcall|vmptrld|vmptrst|vmreadq?|vmresume|vmrun|vmsave|vmwriteq?|vmxoff|vmxon)$/) ||
             line ~ /%[yz]mm[0-9]/
      if (!wide) next
      if (name ~ /avx2/) { avx2++; next }
      if (name ~ /avx512/) next
      if (!(name in reported)) {
        reported[name] = 1
        printf "%s: %s holds %s, outside the AVX2 path\n", file, name, line
        bad++
      }
    }
    END {
      if (functions == 0) { printf "%s: no symbols to read (stripped?)\n", file; exit 1 }
      if (expect && avx2 == 0) { printf "%s: no AVX2 code in any avx2 function\n", file; exit 1 }
      exit bad > 0
    }' "$listing"; then
    status=1
  fi
done

# AVX-512 code: by the instruction's bytes, which tell EVEX from VEX where
# the mnemonics and registers are the same.
# GNU objdump puts the bytes in a field of their own ("addr:\tbytes\tinsn",
# all of them on one line only when told the width); llvm-objdump after the
# address ("addr: bytes\tmnemonic\toperands").
width=""
if "$objdump" --version 2>/dev/null | grep -q 'GNU objdump'; then width=--insn-width=16; fi
for module in "$@"; do
  "$objdump" -d -C $width "$module" > "$listing" || { echo "$module: objdump failed"; status=1; continue; }
  if ! awk -F '\t' -v file="$module" -v expect="$expect_avx512" '
    /^[0-9a-f]+ <.*>:$/ { name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name); next }
    NF >= 3 && $1 ~ /^ *[0-9a-f]+:( [0-9a-f][0-9a-f])* *$/ {
      if ($1 ~ /:$/) { bytes = $2; insn = $3 }
      else { bytes = $1; sub(/^ *[0-9a-f]+: /, "", bytes); insn = $2 " " $3 }
      count = split(bytes, byte, " ")
      i = 1
      while (i < count && byte[i] ~ /^(26|2e|36|3e|64|65|66|67|f0|f2|f3)$/) i++
      if (byte[i] != "62" && insn !~ /%k[0-7]/) next
      if (name ~ /avx512/) { avx512++; next }
      if (!(name in reported)) {
        reported[name] = 1
        printf "%s: %s holds %s, outside the AVX-512 path\n", file, name, insn
        bad++
      }
    }
    END {
      if (expect && avx512 == 0) { printf "%s: no AVX-512 code in any avx512 function\n", file; exit 1 }
      exit bad > 0
    }' "$listing"; then
    status=1
  fi
done

# functions <unit>: the functions it defines, as the headers of a listing.
# LLVM bitcode begins with BC c0 de, or with its wrapper's de c0 17 0b.
functions() {
  case $(od -An -N4 -tx1 "$1" | tr -d ' \n') in
    4243c0de|dec0170b) ;;
    *) disassemble "$1"; return ;;
  esac
  if ! "$bitcode_nm" -C --defined-only "$1" > "$listing.nm"; then
    echo "$1: $bitcode_nm failed on LLVM bitcode"
    return 1
  fi
  # "<address or dashes> <type> <name>"; T, W (and t, w) are functions.
  awk '$2 ~ /^[TtWw]$/ { sub(/^[^ ]+ [^ ]+ /, ""); print "0 <" $0 ">:" }' "$listing.nm" > "$listing"
}

# Each unit's functions, named for the unit's instruction set (isa:object).
for unit in $units; do
  isa=${unit%%:*}
  unit=${unit#*:}
  functions "$unit" || { status=1; continue; }
  if ! awk -v file="$unit" -v isa="$isa" '
    /^[0-9a-f]+ <.*>:$/ {
      name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name)
      functions++
      # The constructor and destructor that AddressSanitizer adds to every
      # unit to register its globals (priority 99): sanitizer builds only.
      if (name ~ /^_sub_[ID]_00099_[0-9]+$/) next
      if (name !~ isa) { printf "%s: defines %s, whose name lacks its instruction set\n", file, name; bad++ }
    }
    END {
      if (functions == 0) { printf "%s: no functions to read\n", file; exit 1 }
      exit bad > 0
    }' "$listing"; then
    status=1
  fi
done

if [ $status -eq 0 ]; then
  echo "AVX2 and AVX-512 code only in their paths' functions:" "$@" $units
fi
exit $status
