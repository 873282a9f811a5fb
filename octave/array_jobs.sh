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
# path. OPTIONS are array_job's options in Octave's syntax. The exit status
# is xargs's: 0 when every job succeeded.
set -eu
jobs=${1:?usage: seq JOBS | array_jobs.sh JOBS FOLDER [OPTIONS]}
folder=${2:?usage: seq JOBS | array_jobs.sh JOBS FOLDER [OPTIONS]}
mkdir -p "$folder"
exec xargs -P "${PROCS:-$(nproc)}" -I '{}' octave-cli --no-gui --norc --no-history --quiet --eval \
  "pkg load linblend; addpath ('octave'); array_job ({}, $jobs, '$folder'${3:+, $3});"
