# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Sourced by the tests of the project's checkers, which plant a fault (in a
# small object, or in a copy of the tree) and expect the checker to fail
# with its message, and to pass where nothing was planted.
failures=0
# $work: a scratch folder, removed on exit.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# need_git_checkout <root>: exits 77 (skipped) unless <root> is a git
# checkout and git is there to read it.
need_git_checkout() {
  if ! command -v git >/dev/null 2>&1 || ! git -C "$1" rev-parse --git-dir >/dev/null 2>&1; then
    echo "skipped: $1 is no git checkout"
    exit 77
  fi
}

# copy_tree <root> <folder>: the tracked files of <root> as they are in its
# working tree, uncommitted edits included, committed in a repository of
# their own in <folder>.
copy_tree() {
  mkdir -p "$2"
  (cd "$1" && git ls-files -z | xargs -0 tar -cf -) | tar -C "$2" -xf -
  git -C "$2" init -q && git -C "$2" add -A
  git -C "$2" -c user.name=test -c user.email=test@example.invalid commit -qm tree
}

# expect <fail|pass> <message patterns> <command>...: the command exits with
# a failure (or with 0) and its output matches each extended pattern (one a
# line).
expect() {
  want=$1; patterns=$2; shift 2
  status=0
  out=$("$@" 2>&1) || status=$?
  missing=$(printf '%s\n' "$patterns" | while IFS= read -r p; do
              printf '%s\n' "$out" | grep -Eq -- "$p" || printf '/%s/ ' "$p"; done)
  if [ "$want" = fail ] && [ "$status" -eq 0 ]; then
    echo "FAIL: passed, where it should fail with $patterns: $*"
  elif [ "$want" = pass ] && [ "$status" -ne 0 ]; then
    echo "FAIL: failed (status $status), where it should pass: $*"
  elif [ -n "$missing" ]; then
    echo "FAIL: no $missing from: $*"
  else
    return 0
  fi
  printf '%s\n' "$out" | head -n 20
  failures=$((failures + 1))
}

# finish <what was shown>: the summary line and the exit status.
finish() {
  if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
  echo "$1"
}
