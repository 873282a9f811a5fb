#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# array_job on a workstation: the job numbers read from standard input, run
# PROCS at a time (default: one per processor) by xargs -P, each a fresh
# octave-cli writing its file into FOLDER; array_combine (FOLDER, JOBS) then
# gathers them.
#   seq JOBS | sh octave/array_jobs.sh JOBS FOLDER [OPTIONS]
#   echo 2 | sh octave/array_jobs.sh JOBS FOLDER [OPTIONS]     # job 2 again
# from the project's folder, with linblend installed (pkg install) or on the
# path. OPTIONS are array_job's options in Octave's syntax. A job that fails
# or is killed stops no other: xargs runs them all and exits with 123 if any
# failed, 0 if none did.
set -eu
if [ "${1:-}" = --job ]; then
  # One job. xargs would stop at once, leaving the others running on their
  # own, if a job were killed by a signal: that is a failure like any other.
  octave-cli --no-gui --norc --no-history --quiet --eval \
    "pkg load linblend; addpath ('octave'); array_job ($2, $3, '$4'${5:+, $5});" || exit 1
  exit 0
fi
[ -n "${1:-}" ] && [ -n "${2:-}" ] || { echo "usage: seq JOBS | array_jobs.sh JOBS FOLDER [OPTIONS]" >&2; exit 2; }
jobs=$1
folder=$2
mkdir -p "$folder"
exec xargs -P "${PROCS:-$(nproc)}" -I '{}' sh "$0" --job '{}' "$jobs" "$folder" "${3:-}"
