#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Watches in octave-cli, under gdb, which kernel path each module runs: the
# AVX-512 one where the processor and the system support AVX-512 (F, CD, BW,
# DQ and VL, as the processor-feature query asks), else the AVX2 one where
# they support AVX2, the SSE2 one on any other x86-64 processor (as the
# system reports them in /proc/cpuinfo). The modules offer no way to ask
# (they export their gateway alone and read no environment), so the path is
# seen from outside: a dynamic printf (dprintf) on each kernel set's two
# method functions prints the set's name and lets the call go on. (A
# breakpoint whose commands continue does not do: gdb 10, Debian 11's, ends
# a -batch run at its first stop.)
#   kernel_path_check.sh OCTAVE GDB SETUP MODULES SCRATCH
# OCTAVE is octave-cli, SCRATCH a folder for the run's files; SETUP is the
# Octave command that makes the modules callable (a pkg load or an
# addpath); the module files lie below MODULES.
set -eu
[ $# -ge 5 ] || { echo "usage: kernel_path_check.sh OCTAVE GDB SETUP MODULES SCRATCH" >&2; exit 2; }
octave=$1
gdb=$2
setup=$3
folder=$4
work=$5
run="$octave --no-gui --norc --no-history --quiet"

flags=$(grep -m1 '^flags' /proc/cpuinfo || true)
has() { for f in "$@"; do case " $flags " in *" $f "*) ;; *) return 1 ;; esac; done; }
if has avx2 avx512f avx512cd avx512bw avx512dq avx512vl; then expected=AVX512
elif has avx2; then expected=AVX2
else expected=SSE2; fi
cat > "$work/paths.gdb" <<'GDB'
set breakpoint pending on
set pagination off
GDB
for path in AVX512 AVX2 SSE2; do
  lower=$(echo $path | tr A-Z a-z)
  for method in uniform search; do
    cat >> "$work/paths.gdb" <<GDB
dprintf blend::${lower}::${method}_method<blend::${lower}::${lower}_lanes>,"path $path\\n"
GDB
  done
done

status=0
for call in "vecblend(0:4, 0:4, [0.5 1.5 2.5 3.5], 'equi'); vecblend([0 1 3 7], 1:4, [0.5 2 5])" \
            "colblend(0:4, (0:4)', [0.5 1.5 2.5 3.5], int32(1)); colblend([0 1 3 7], (1:4)', [0.5 2 5])"; do
  module=${call%%(*}
  # The modules are built without sanitizers: a preloaded runtime (as the
  # sanitizer builds set for every Octave suite) stays out of the debugger.
  env -u LD_PRELOAD "$gdb" -q -nx -batch -x "$work/paths.gdb" -ex run \
      --args $run --eval "$setup; $call;" > "$work/$module.log" 2>&1 || true
  ran=$(sed -n 's/^path //p' "$work/$module.log" | sort -u | tr '\n' ' ')
  if [ "$ran" != "$expected " ]; then
    echo "$module: ran the path(s) [${ran% }], expected $expected alone"
    grep -v '^\[' "$work/$module.log" | tail -20
    status=1
  else
    echo "$module: $expected path, as this processor calls for"
  fi
done
# The symbols of the wide paths are in every module, whichever path runs here.
for module in colblend vecblend; do
  file=$(find "$folder" -name "$module.mex" -o -name "$module.oct" | head -n 1)
  for isa in avx2 avx512; do
    if ! nm -C "$file" | grep -qF "blend::$isa::uniform_method<blend::$isa::${isa}_lanes>("; then
      echo "$module: $file has no $isa path"
      status=1
    fi
  done
done
exit $status
