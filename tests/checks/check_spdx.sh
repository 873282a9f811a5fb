#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# check_spdx.sh ROOT (the source root)
# Every source file of the tree (committed or not yet, but not ignored)
# carries, in its first ten lines, the licence's SPDX identifier and the
# copyright line of the colblend and vecblend authors (AUTHORS says who they
# are). Source files: C++ (.cpp .hpp .cc .h), Octave (.m), shell (.sh),
# Python (.py), CMake (.cmake, CMakeLists.txt), make files (Makefile),
# linker version scripts (.map), and the scripts without a suffix that are
# run by name (their first line is #!). Data, documents and the package
# metadata files are no source files. Exits 77 (skipped) where the tree is no
# git checkout.
set -eu
[ -n "${1:-}" ] || { echo "usage: check_spdx.sh ROOT" >&2; exit 2; }
root=$1
if ! command -v git >/dev/null 2>&1 || ! git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  echo "skipped: $root is no git checkout"
  exit 77
fi
cd "$root"
licence="SPDX-License-Identifier: BSD-3-Clause"
copyright='Copyright \(c\) [0-9]{4}(-[0-9]{4})?, The colblend and vecblend authors$'
[ -f AUTHORS ] || { echo "FAIL: no AUTHORS file"; exit 1; }

missing=0
git ls-files -z --cached --others --exclude-standard | tr '\0' '\n' | sort -u | {
  while IFS= read -r file; do
    [ -f "$file" ] || continue
    case $file in
      *.cpp|*.hpp|*.cc|*.h|*.m|*.sh|*.py|*.cmake|*.map|CMakeLists.txt|*/CMakeLists.txt|Makefile|*/Makefile) ;;
      *.*) continue ;;
      *) [ "$(head -c 2 "$file")" = "#!" ] || continue ;;
    esac
    head=$(head -n 10 "$file")
    if ! printf '%s\n' "$head" | grep -qF "$licence"; then
      echo "no SPDX identifier ($licence): $file"; missing=$((missing + 1))
    fi
    if ! printf '%s\n' "$head" | grep -Eq "$copyright"; then
      echo "no copyright line (Copyright (c) <year>, The colblend and vecblend authors): $file"
      missing=$((missing + 1))
    fi
  done
  if [ "$missing" -ne 0 ]; then echo "$missing missing lines"; exit 1; fi
  echo "every source file carries its SPDX identifier and copyright line"
}
