#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# build_folder_test.sh CMAKE ROOT (the cmake to run, the source root)
# On a copy of the tracked files, committed in a repository of its own:
#   - configuring in the source folder, or in any folder of the tree, stops
#     with the message and leaves `git status` clean;
#   - the configure-time clean-up of the Octave folders removes a module file
#     that an earlier configure made and this one no longer makes, and the
#     MEX files an older build left in octave/, but no file the build did not
#     make, whatever its name.
# Exits 77 (skipped) where the tree is no git checkout.
set -eu
[ -n "${1:-}" ] && [ -n "${2:-}" ] || { echo "usage: build_folder_test.sh CMAKE ROOT" >&2; exit 2; }
cmake=$1
root=$2

if ! command -v git >/dev/null 2>&1 || ! git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  echo "skipped: $root is no git checkout"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir "$tree"
# The tracked files as they are in the working tree, uncommitted edits included.
(cd "$root" && git ls-files -z | xargs -0 tar -cf -) | tar -C "$tree" -xf -
git -C "$tree" init -q
git -C "$tree" add -A
git -C "$tree" -c user.name=test -c user.email=test@example.invalid commit -qm tree

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

clean_tree() {  # <what>
  status=$(git -C "$tree" status --porcelain)
  [ -z "$status" ] || fail "$1 changed the tree:
$status"
}

# In the source folder, and in a folder of the tree that has a CMakeLists.txt.
for folder in . octave; do
  if log=$(cd "$tree" && "$cmake" -S . -B "$folder" 2>&1); then
    fail "configuring in '$folder' went ahead"
  fi
  case $(echo "$log" | tr -s ' \n' '  ') in
    *"is a folder of the source tree; nothing was generated"*) ;;
    *) fail "configuring in '$folder' gave no clear message:
$log" ;;
  esac
  clean_tree "configuring in '$folder'"
done

configure() {  # <build folder>
  "$cmake" -S "$tree" -B "$1" >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log"
    fail "configure of $1"
    exit 1
  }
}

build="$tree/build-manifest"
configure "$build"
manifest="$build/octave/build_outputs.txt"
if [ ! -f "$manifest" ]; then
  echo "the Octave modules are not configured here (no Octave): clean-up part skipped"
  clean_tree "configuring in build-manifest/"
  [ "$failures" = 0 ] && echo "build folder: configure refused in the tree, tree clean"
  exit "$failures"
fi
grep -qx 'octave/colblend.oct' "$manifest" || fail "the manifest does not list octave/colblend.oct:
$(cat "$manifest")"

# A module file the last configure made and this one no longer makes goes; a
# file of the same kind that the build never made stays.
echo "octave/retired.oct" >> "$manifest"
touch "$build/octave/retired.oct" "$build/octave/mine.oct" "$build/octave/mine.m" \
      "$build/octave-mex/notes.m"
configure "$build"
[ ! -e "$build/octave/retired.oct" ] || fail "a module file the build no longer makes was kept"
for f in octave/mine.oct octave/mine.m octave-mex/notes.m; do
  [ -e "$build/$f" ] || fail "$f, which the build did not make, was removed"
done
! grep -q retired "$manifest" || fail "the manifest still lists what the build no longer makes"

# A build folder configured before the manifest: its MEX modules and help
# files in octave/ go, other files stay.
old="$tree/build-old"
mkdir -p "$old/octave"
touch "$old/octave/cmake_install.cmake" "$old/octave/colblend.mex" "$old/octave/colblend.m" "$old/octave/mine.m"
configure "$old"
for f in colblend.mex colblend.m; do
  [ ! -e "$old/octave/$f" ] || fail "octave/$f of an older build was kept"
done
[ -e "$old/octave/mine.m" ] || fail "octave/mine.m of an older build folder was removed"

# A fresh folder is never cleaned, whatever it holds.
fresh="$tree/build-fresh"
mkdir -p "$fresh/octave"
touch "$fresh/octave/colblend.m" "$fresh/octave/colblend.mex"
configure "$fresh"
for f in colblend.m colblend.mex; do
  [ -e "$fresh/octave/$f" ] || fail "octave/$f in a fresh build folder was removed"
done

clean_tree "configuring build folders"
[ "$failures" = 0 ] && echo "build folder: configure refused in the tree, tree clean, clean-up removes only build files"
exit "$failures"
