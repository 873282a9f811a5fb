#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# tarball_faults_test.sh ROOT (the source root)
# tarball_test.sh fails, with its message, on each fault planted in the
# package recipe of a copy of the tree: members not sorted, the clock's time
# in place of the release date or of the commit's, the modes left to the
# umask. The copies are checked side by side. Exits 77 (skipped) where
# the tree is no git checkout.
set -eu
[ -n "${1:-}" ] || { echo "usage: tarball_faults_test.sh ROOT" >&2; exit 2; }
root=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$root/tests/checks/planted_faults.sh"
need_git_checkout "$root"

# Each fault: a sed expression for make_package.sh, and what the test says.
n=0
for fault in 's/ --sort=name//|the members are not in sorted order' \
             's/--mtime="@\$stamp"/--mtime="@$(date +%s)"/|entries dated [0-9]+ , not' \
             's/stamp=\$(git -C "\$root" log -1 --format=%ct)/stamp=$(date +%s)/|in the checkout, .*entries dated' \
             's/ --mode=u=rwX,go=rX//|entries with another owner or mode'; do
  n=$((n + 1))
  tree="$work/tree$n"
  copy_tree "$root" "$tree"
  sed -i "${fault%%|*}" "$tree/octave/package/make_package.sh"
  git -C "$tree" diff --quiet && { echo "FAIL: '${fault%%|*}' changed nothing"; exit 1; }
  git -C "$tree" -c user.name=test -c user.email=test@example.invalid commit -qam fault
  # expect prints only what fails.
  expect fail "${fault#*|}" sh "$tree/octave/tests/tarball_test.sh" "$tree" > "$work/out$n" 2>&1 &
done
wait
for i in $(seq "$n"); do
  if [ -s "$work/out$i" ]; then cat "$work/out$i"; failures=$((failures + 1)); fi
done
finish "tarball_test.sh fails on every fault planted in the package recipe"
