#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Runs the MATLAB build script, octave/build_mex.m, as MATLAB users run it
# (`addpath octave; build_mex`), in octave-cli with Octave's mex, into a
# scratch folder. The modules it makes must then give the worked examples'
# results and, given gdb, run the AVX2 path where the processor has it
# (kernel_path_check.sh). The README's by-hand commands for x86-64 must name
# the same source files as the script compiles, no more and no fewer.
#   matlab_recipe.sh <octave-cli> [<gdb>]
set -eu
octave=$1
gdb=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/matlab"

cd "$work"
"$octave" --no-gui --norc --no-history --quiet --eval "
  addpath('$root/octave');
  build_mex('$out');
  addpath('$out');
  assert (which ('vecblend'), fullfile ('$out', 'vecblend.mex'));
  assert (vecblend ([0 1 3 7], [10 20 45 30], 2, 'equi'), 48.75);
  assert (vecblend ([0 1 3 7], [10 20 45 30], 2), 32.5);
  y = 10 * [1 2 3] + (1:4)'.^2;
  assert (colblend ([0 1 2 3], y, [-0.5 1.25 3.5], int32 (1)), ...
          [9.5 19.5 29.5; 15.25 25.25 35.25; 29.5 39.5 49.5]);
  assert (! isempty (strfind (help ('colblend'), 'colblend')));"
echo "the modules that build_mex built give the worked examples' results"

# The sources the script compiles: the binding, every module's and every
# shared .cpp file (those it finds by folder).
{ echo octave/host_binding.cpp
  for dir in shared colblend vecblend; do ls "$root/$dir"/*.cpp | sed "s#^$root/##"; done
} | sort -u > "$work/script_sources"
# The code block after the line that opens the README's recipe for x86-64.
awk '/^Linux and macOS on x86-64/ { found = 1 }
     found && /^```/ { fences++; next }
     found && fences == 1 { print }' "$root/README.md" |
  tr ' ' '\n' | grep '\.cpp$' | sort -u > "$work/readme_sources"
if ! cmp -s "$work/script_sources" "$work/readme_sources"; then
  echo "the README's MATLAB commands and build_mex.m name different sources:"
  diff "$work/script_sources" "$work/readme_sources" || true
  exit 1
fi
echo "the README's MATLAB commands name the sources that build_mex compiles"
if [ -n "$gdb" ]; then sh "$here/kernel_path_check.sh" "$octave" "$gdb" "addpath('$out')" "$out" "$work"; fi
