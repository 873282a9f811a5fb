#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Runs Octave code once more inside octave-cli under the emulator command in
# BLEND_NO_AVX2_RUN (say env OPENBLAS_CORETYPE=Nehalem qemu-x86_64 -cpu
# Nehalem: OpenBLAS must not be told of another processor than the emulated
# one), as a processor without AVX, and fails when it fails there. Does
# nothing when BLEND_NO_AVX2_RUN is unset or empty.
#   no_avx2_run.sh OCTAVE CODE WHAT      octave-cli, the Octave code, what it checks
set -eu
[ $# -ge 3 ] || { echo "usage: no_avx2_run.sh OCTAVE CODE WHAT" >&2; exit 2; }
octave=$1
code=$2
what=$3
[ -n "${BLEND_NO_AVX2_RUN:-}" ] || exit 0
echo "$what as a processor without AVX: $BLEND_NO_AVX2_RUN"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
$BLEND_NO_AVX2_RUN "$(command -v "$octave")" --no-gui --norc --no-history --quiet --eval "$code" \
  > "$log" 2>&1 || status=$?
# Octave under qemu-user reports an exception it ignores while exiting; the
# exit status is what counts.
grep -v 'ignoring const execution_exception& while preparing to exit' "$log" || true
echo
[ $status -eq 0 ] || { echo "$what failed as a processor without AVX (status $status)"; exit 1; }
