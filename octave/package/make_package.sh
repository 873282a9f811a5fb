#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Writes the Octave package <name>-<version>.tar.gz into the folder given
# (default dist/), from the sources in the tree: name and version come from
# DESCRIPTION, the package files (DESCRIPTION, INDEX, COPYING, NEWS, CITATION,
# AUTHORS, and pre_install.m, which stops the installation on a 32-bit
# Octave) go to its top, and src/ gets copies of the module, shared and native binding
# sources in the tree's own layout, each module's DEFUN_DLD source <name>.cc
# at its top and the help file it is documented from in help/, with the
# Makefile that pkg install runs; inst/ gets the internal functions that
# the self-tests share.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-"$root/dist"}

name=$(sed -n 's/^Name: *//p' "$here/DESCRIPTION")
version=$(sed -n 's/^Version: *//p' "$here/DESCRIPTION")
[ -n "$name" ] && [ -n "$version" ] || { echo "DESCRIPTION lacks Name or Version" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
pkg="$stage/$name-$version"
mkdir -p "$pkg/src/octave/native" "$pkg/src/host" "$pkg/src/help"
cp "$here/DESCRIPTION" "$here/INDEX" "$here/COPYING" "$here/NEWS" "$here/CITATION" \
   "$here/pre_install.m" "$root/AUTHORS" "$pkg/"
cp "$here/Makefile" "$pkg/src/Makefile"
cp "$root/octave/host_texts.hpp" "$pkg/src/octave/"
cp "$root/host/huge_pages.hpp" "$pkg/src/host/"
cp "$root/octave/native/host_native.hpp" "$root/octave/native/exports.map" \
   "$root/octave/native/help_doc.sh" "$pkg/src/octave/native/"

# The .cpp files are the ones that the source list names (which the
# package's Makefile includes), the MEX binding aside; the headers are every
# layer's and module's; each module brings its DEFUN_DLD source, at the top,
# and its help file.
list_words() { sed -n "s/^$1 *:= *//p" "$root/sources.mk"; }
modules=$(list_words BLEND_MODULES)
[ -n "$modules" ] || { echo "sources.mk names no modules" >&2; exit 1; }
cp "$root/sources.mk" "$pkg/src/"
for list in BLEND_RULES_SOURCES BLEND_KERNELS_SOURCES BLEND_AVX2_SOURCES BLEND_AVX512_SOURCES BLEND_CONSOLE_SOURCES \
            BLEND_OCT_BINDING_SOURCES \
            $(for m in $modules; do m=$(echo "$m" | tr a-z A-Z); echo "${m}_KERNEL_SOURCES ${m}_GATEWAY_SOURCES"; done); do
  files=$(list_words "$list")
  [ -n "$files" ] || { echo "sources.mk has no $list" >&2; exit 1; }
  for file in $files; do
    dir=$(dirname "$file")
    mkdir -p "$pkg/src/$dir"
    cp "$root/$file" "$pkg/src/$file"
  done
done
for dir in "$root"/shared/*/ $modules; do
  dir=${dir%/}; dir=${dir#"$root/"}
  mkdir -p "$pkg/src/$dir"
  cp "$root/$dir"/*.hpp "$pkg/src/$dir/"
done
for m in $modules; do
  cp "$root/octave/help/$m.m" "$pkg/src/help/"
  for file in $(list_words "$(echo "$m" | tr a-z A-Z)_OCT_SOURCES"); do cp "$root/$file" "$pkg/src/"; done
done
# The internal functions that the modules' self-tests share go to inst/,
# which pkg installs on the package's path.
mkdir -p "$pkg/inst"
cp "$root"/octave/native/__blend_*__.m "$pkg/inst/"

# The same bytes for the same sources, wherever and whenever they were
# checked out or exported: names sorted, owner and group 0, modes normalised
# (rw-r--r--, or rwxr-xr-x for folders and executables, whatever the umask
# made them), every time stamp the release's date. That date is
# SOURCE_DATE_EPOCH where it is set, else the time of the commit when the
# tree is a git checkout of its own, else DESCRIPTION's Date: (midnight
# UTC); never the clock.
release_date=$(sed -n 's/^Date: *//p' "$here/DESCRIPTION")
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  stamp=$SOURCE_DATE_EPOCH
elif [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$root" && pwd -P)" ]; then
  stamp=$(git -C "$root" log -1 --format=%ct)
elif [ -n "$release_date" ]; then
  stamp=$(date -u -d "$release_date" +%s)
else
  echo "no date for the tarball: set SOURCE_DATE_EPOCH or DESCRIPTION's Date:" >&2
  exit 1
fi
case $stamp in
  ''|*[!0-9]*) echo "the tarball's date is no count of seconds: '$stamp'" >&2; exit 1 ;;
esac
mkdir -p "$out"
tar -C "$stage" --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mode=u=rwX,go=rX --mtime="@$stamp" \
    -cf - "$name-$version" | gzip -n -9 > "$out/$name-$version.tar.gz"
echo "wrote $out/$name-$version.tar.gz (modules: $modules)"
