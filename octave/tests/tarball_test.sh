#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# tarball_test.sh ROOT (the source root)
# The package tarball is the same bytes from every export of the same
# sources. Two exports of the files as they are in the working tree
# (git archive of a tree, so no .git folder and no commit time), made one
# second apart in different folders, one under umask 022 and one under 077:
#   - with SOURCE_DATE_EPOCH unset, both tarballs are identical and every
#     entry is dated DESCRIPTION's Date: (midnight UTC);
#   - with SOURCE_DATE_EPOCH set, both are identical and dated by it;
#   - every entry belongs to 0/0 and has mode 0644, or 0755 for folders;
#   - the entries are in sorted order.
# In the git checkout itself, the date is the last commit's unless
# SOURCE_DATE_EPOCH is set.
# Exits 77 (skipped) where the tree is no git checkout.
set -eu
[ -n "${1:-}" ] || { echo "usage: tarball_test.sh ROOT" >&2; exit 2; }
root=$1
if ! command -v git >/dev/null 2>&1 || ! git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  echo "skipped: $root is no git checkout"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A tree object of the working tree, new files that git does not ignore
# included, built in an index of its own (the checkout's stays as it is).
tree=$(cd "$root" && GIT_INDEX_FILE="$work/index" git read-tree HEAD &&
       GIT_INDEX_FILE="$work/index" git add -A && GIT_INDEX_FILE="$work/index" git write-tree)

export_tree() {  # export_tree <folder> <umask>
  mkdir -p "$1"
  # As root, tar keeps the archive's modes unless told to apply the umask.
  (umask "$2" && git -C "$root" archive --format=tar "$tree" | tar -C "$1" --no-same-permissions -xf -)
}
export_tree "$work/first/export" 022
sleep 1
export_tree "$work/second/a/b/export" 077

name=$(sed -n 's/^Name: *//p' "$root/octave/package/DESCRIPTION")
version=$(sed -n 's/^Version: *//p' "$root/octave/package/DESCRIPTION")
date=$(sed -n 's/^Date: *//p' "$root/octave/package/DESCRIPTION")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# tarball <export> <out> [SOURCE_DATE_EPOCH]: the tarball made there.
tarball() {
  if [ -n "${3:-}" ]; then
    (umask 077 && SOURCE_DATE_EPOCH=$3 sh "$1/octave/package/make_package.sh" "$2" >/dev/null)
  else
    (umask 077 && unset SOURCE_DATE_EPOCH && sh "$1/octave/package/make_package.sh" "$2" >/dev/null)
  fi
  echo "$2/$name-$version.tar.gz"
}

# dates <tarball>: the distinct time stamps of its entries, in seconds.
dates() { tar --full-time -tvzf "$1" | awk '{ print $4 " " $5 }' | sort -u |
          while read -r d; do date -u -d "$d" +%s; done; }

# Each case: the SOURCE_DATE_EPOCH given (- for unset), the date expected.
description_date=$(date -u -d "$date" +%s)
for case in "- $description_date" "1700000000 1700000000"; do
  epoch=${case% *}; want=${case#* }
  [ "$epoch" = - ] && epoch=""
  a=$(tarball "$work/first/export" "$work/first/out$epoch" "$epoch")
  b=$(tarball "$work/second/a/b/export" "$work/second/out$epoch" "$epoch")
  if ! cmp -s "$a" "$b"; then
    fail "SOURCE_DATE_EPOCH='$epoch': the two exports give different tarballs:" \
         "$(sha256sum "$a" "$b" | cut -c1-16 | tr '\n' ' ')"
  fi
  got=$(dates "$a" | tr '\n' ' ')
  [ "$got" = "$want " ] || fail "SOURCE_DATE_EPOCH='$epoch': entries dated $got, not $want"
done

# The members in sorted order, each folder's entries by name in the C locale
# and a folder before what it holds: the order of a directory listing on one
# file system would otherwise pass the comparison above.
order=$(tar -tzf "$a" | tr / '\001')
[ "$order" = "$(printf '%s\n' "$order" | LC_ALL=C sort)" ] ||
  fail "the members are not in sorted order: $(tar -tzf "$a" | head -n 5 | tr '\n' ' ')..."

# Owners and modes, from the export made under umask 077.
bad=$(tar -tvzf "$a" | awk '$2 != "0/0" || ($1 != "-rw-r--r--" && $1 != "drwxr-xr-x") { print }' | head -n 5)
[ -z "$bad" ] || fail "entries with another owner or mode: $bad"

# In the checkout: the last commit's time, unless SOURCE_DATE_EPOCH is set.
commit=$(git -C "$root" log -1 --format=%ct)
for case in "- $commit" "1600000000 1600000000"; do
  epoch=${case% *}; want=${case#* }
  [ "$epoch" = - ] && epoch=""
  got=$(dates "$(tarball "$root" "$work/checkout$epoch" "$epoch")" | tr '\n' ' ')
  [ "$got" = "$want " ] || fail "in the checkout, SOURCE_DATE_EPOCH='$epoch': entries dated $got, not $want"
done

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "the tarball is the same from every export: $(sha256sum "$a" | cut -d' ' -f1)"
