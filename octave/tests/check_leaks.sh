#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# check_leaks.sh BUILD [ROUNDS]: runs leak_calls(ROUNDS) in octave-cli under
# valgrind with the modules of BUILD/octave (the .oct files of the native
# binding; MODULES=octave-mex for the .mex files), and fails when a block that
# valgrind reports lost (definitely, indirectly or possibly) was allocated
# with a frame of the modules' code on its stack. Octave's own losses are
# counted in valgrind's summary but are not the modules' doing.
set -eu
[ -n "${1:-}" ] || { echo "usage: check_leaks.sh BUILD [ROUNDS]" >&2; exit 2; }
build=$(cd "$1" && pwd)
rounds=${2:-200}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd -P)
modules=${MODULES:-octave}
out=$build/check-leaks
mkdir -p "$out"
log=$out/valgrind-$modules.log

if ! ls "$build/$modules"/colblend.* >/dev/null 2>&1; then
  echo "no Octave modules in $build/$modules: build with octave-cli and mkoctfile installed" >&2
  exit 1
fi

# Octave puts the current folder first on its path: run where no module is.
cd "$out"
# Debug information of modules unloaded before exit is kept, so that their
# frames still have names in the loss records.
status=0
valgrind --leak-check=full --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=none \
  --keep-debuginfo=yes --fullpath-after= --num-callers=60 --log-file="$log" \
  octave-cli --no-gui --norc --no-history --quiet \
  --eval "addpath('$here', '$build/$modules'); exit(leak_calls($rounds) > 0)" || status=$?
if [ $status -ne 0 ]; then
  echo "leak_calls failed under valgrind (exit $status); see $log" >&2
  exit 1
fi

# One loss record runs from its "are ... lost" line to the next blank line.
# A frame is the modules' when it is in a module file or in a source file
# under the modules' folders or the bindings' (valgrind prints each frame's
# full path, --fullpath-after=).
ours=$(awk -v root="$root" '
  function ours(record,   d) {
    for (d = 1; d <= 4; d++)
      if (index(record, root "/" folder[d] "/")) return 1
    return 0
  }
  BEGIN { split("shared colblend vecblend octave", folder, " ") }
  / are (definitely|indirectly|possibly) lost in loss record / { record = $0 "\n"; inside = 1; next }
  inside && /^==[0-9]+== *$/ { if (record ~ /(colblend|vecblend)\.(mex|oct)/ || ours(record)) { n++; printf "%s", record > "/dev/stderr" } inside = 0; next }
  inside { record = record $0 "\n" }
  END { print n + 0 }' "$log")

sed -n '/LEAK SUMMARY/,/suppressed:/p' "$log" | sed 's/^==[0-9]*== //'
if [ "$ours" -ne 0 ]; then
  echo "check-leaks: $ours loss record(s) with the modules' code on the stack (above); log: $log" >&2
  exit 1
fi
echo "check-leaks: $rounds rounds of refused and valid calls through $build/$modules, nothing lost from the modules' code (log: $log)"
