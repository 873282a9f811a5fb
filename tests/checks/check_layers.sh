#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# check_layers.sh ROOT: the layers of shared/ and the source list.
#  - Nothing under shared/lanes/, shared/rules/ or shared/kernels/ includes a
#    file of shared/gateway/, of a host (host/, octave/) or a host's own
#    header (mex.h, mex.hpp, oct.h): the kernels know nothing of a host.
#    Each layer includes only its own files and those of the layers below it
#    (lanes < rules < kernels < gateway).
#  - Every .cpp file under shared/, colblend/ and vecblend/ is named in
#    sources.mk, the list that every build recipe reads, and every file named
#    there exists.
set -eu
[ -n "${1:-}" ] || { echo "usage: check_layers.sh ROOT" >&2; exit 2; }
root=$1
cd "$root"
status=0

# The layers a layer may include from, itself first.
allowed() {
  case $1 in
    lanes) echo "lanes" ;;
    rules) echo "rules lanes" ;;
    kernels) echo "kernels rules lanes" ;;
  esac
}
for layer in lanes rules kernels; do
  for file in shared/$layer/*; do
    # Every quoted include, resolved against the including file's folder.
    for inc in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file"); do
      case $inc in
        */*) target=$(cd "shared/$layer" && realpath -m --relative-to="$root/shared" "$inc") ;;
        *) target=$layer/$inc ;;
      esac
      ok=no
      for from in $(allowed $layer); do
        case $target in "$from"/*) ok=yes ;; esac
      done
      if [ $ok = no ]; then
        echo "$file includes \"$inc\" (shared/$target), outside the layers it may use: $(allowed $layer)"
        status=1
      fi
    done
    if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(mex\.h|mex\.hpp|matrix\.h|oct\.h|octave/)' "$file"; then
      echo "$file includes a host's header"
      status=1
    fi
  done
done

listed=$(sed -n 's/^[A-Z0-9_]*_SOURCES *:= *//p' sources.mk | tr ' ' '\n' | grep . | sort -u)
present=$(find shared colblend vecblend -name '*.cpp' | sort)
for file in $listed; do
  [ -f "$file" ] || { echo "sources.mk names $file, which does not exist"; status=1; }
done
for file in $present; do
  echo "$listed" | grep -qxF "$file" || { echo "$file is in no list of sources.mk: no recipe builds it"; status=1; }
done

[ $status -eq 0 ] && echo "the layers include only the layers below them, and sources.mk lists every source"
exit $status
