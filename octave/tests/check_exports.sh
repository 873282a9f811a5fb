#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# check_exports.sh FOLDER...: every <name>.oct in the folders exports one
# defined symbol, its installer G<name>, so that two loaded modules never
# reach each other's gateway or binding.
set -eu
failures=0
for folder in "$@"; do
  for oct in "$folder"/*.oct; do
    name=$(basename "$oct" .oct)
    exported=$(nm -D --defined-only "$oct" | awk '{ print $NF }' | sort | tr '\n' ' ')
    if [ "$exported" != "G$name " ]; then
      echo "FAIL $oct exports: $exported(expected G$name alone)"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] && echo "exports: each oct-file exports its installer alone"
exit "$failures"
