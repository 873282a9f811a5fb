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
#  - Every .cpp or .cc file under shared/, colblend/, vecblend/ and octave/
#    (its tests aside) is named in sources.mk, the list that every build
#    recipe reads, and every file named there exists.
#  - No build recipe (the CMake files, the package's Makefile, build_mex.m)
#    writes a flag that results depend on or a wide path's define by hand:
#    each reads them from sources.mk.
#  - The MATLAB commands of docs/matlab.md name the sources that build_mex.m
#    compiles, no more and no fewer, and the flags and defines of sources.mk.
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

# words <name pattern>: the words of the lists of sources.mk so named.
words() { sed -n "s/^$1 *:= *//p" sources.mk | tr ' ' '\n' | grep . || true; }
listed=$(words '[A-Z0-9_]*_SOURCES' | sort -u)
present=$(find shared colblend vecblend octave \( -name '*.cpp' -o -name '*.cc' \) ! -path 'octave/tests/*' | sort)
for file in $listed; do
  [ -f "$file" ] || { echo "sources.mk names $file, which does not exist"; status=1; }
done
for file in $present; do
  echo "$listed" | grep -qxF "$file" || { echo "$file is in no list of sources.mk: no recipe builds it"; status=1; }
done

# The flags and defines that recipes must take from the list, and the -D
# form of each define.
flags=$(words 'BLEND_[A-Z0-9_]*RESULT_FLAGS')
defines=$(words 'BLEND_[A-Z0-9_]*_DEFINES')
for recipe in CMakeLists.txt */CMakeLists.txt cmake/*.cmake octave/package/Makefile octave/build_mex.m; do
  [ -f "$recipe" ] || continue
  tokens=$(tr -s ' \t"'"'"'(){}[],;' '\n' < "$recipe")
  for word in $flags $defines $(printf -- '-D%s\n' $defines); do
    if printf '%s\n' "$tokens" | grep -qxF -- "$word"; then
      echo "$recipe writes $word by hand: it is to come from sources.mk"
      status=1
    fi
  done
done

# The MATLAB commands for x86-64: the code block after the line that opens
# them. The MEX files take every list but the oct-files' own (_OCT_).
recipe=docs/matlab.md
block=$(awk '/^Linux and macOS on x86-64/ { found = 1 }
             found && /^```/ { fences++; next }
             found && fences == 1 { print }' "$recipe")
mex_sources=$(for list in $(sed -n 's/^\([A-Z0-9_]*_SOURCES\) *:=.*/\1/p' sources.mk | grep -v _OCT_); do
                words "$list"; done | grep '\.cpp$' | sort -u)
doc_sources=$(printf '%s\n' "$block" | tr ' ' '\n' | grep '\.cpp$' | sort -u || true)
if [ "$mex_sources" != "$doc_sources" ]; then
  echo "the MATLAB commands of $recipe and sources.mk name different sources:"
  printf '%s\n' "$mex_sources" | grep -vxF -e "$doc_sources" | sed 's/^/  not in the commands: /' || true
  printf '%s\n' "$doc_sources" | grep -vxF -e "$mex_sources" | sed 's/^/  not in sources.mk: /' || true
  status=1
fi
# doc_lacks <what> <text>: unless the recipe holds <text> (its lines joined).
doc_lacks() {
  tr '\n' ' ' < "$recipe" | grep -qF -- "$2" && return 0
  echo "$recipe lacks $1 of sources.mk: $2"
  status=1
}
result=$(words BLEND_RESULT_FLAGS | tr '\n' ' ')
compiles=$(printf '%s\n' "$block" | grep -c '^mex ' || true)
with_flags=$(printf '%s\n' "$block" | grep -cF -- "CXXFLAGS='\$CXXFLAGS -std=c++17 ${result}-fvisibility=hidden" || true)
if [ "$compiles" -eq 0 ] || [ "$compiles" != "$with_flags" ]; then
  echo "$with_flags of the $compiles MATLAB commands of $recipe have the flags of sources.mk: $result"
  status=1
fi
for isa in AVX2 AVX512; do
  wide=$(words "BLEND_${isa}_FLAGS" | tr '\n' ' ')
  printf '%s\n' "$block" | grep -qF -- " ${wide% }' " || { echo "$recipe has no command with the $isa flags of sources.mk: ${wide% }"; status=1; }
  doc_lacks "the MSVC $isa flags" "\`$(words "BLEND_MSVC_${isa}_FLAGS" | tr '\n' ' ' | sed 's/ $//')\` in place of \`${wide% }\`"
done
for define in $defines; do
  outputs=$(printf '%s\n' "$block" | grep -c -- '-output' || true)
  defined=$(printf '%s\n' "$block" | grep -- '-output' | grep -c -- " -D$define " || true)
  [ "$outputs" -gt 0 ] && [ "$outputs" = "$defined" ] || { echo "a MATLAB command of $recipe that links a module lacks -D$define"; status=1; }
done
doc_lacks "the MSVC flags" "COMPFLAGS='\$COMPFLAGS /std:c++17 $(words BLEND_MSVC_RESULT_FLAGS | tr '\n' ' ' | sed 's/ $//')'"

[ $status -eq 0 ] && echo "the layers include only the layers below them, sources.mk lists every source, and the recipes and docs/matlab.md take its flags"
exit $status
