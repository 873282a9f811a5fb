#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# A Slurm job array of array_job: one task per block, each writing its file
# into FOLDER; then array_combine (FOLDER, JOBS) in Octave gathers them.
#   sbatch --array=1-JOBS octave/array_job.sbatch JOBS FOLDER [OPTIONS]
# (--array on the command line overrides the three tasks below), from the
# project's folder (array_job.m and block_example.m are in octave/),
# with linblend installed where the nodes' Octave finds it (pkg install, or
# Debian's octave-linblend). OPTIONS are array_job's options in Octave's
# syntax, e.g. "'Queries', 1e8". A task that failed is run again alone, with
# the same JOBS: sbatch --array=2 octave/array_job.sbatch JOBS FOLDER.
#SBATCH --job-name=linblend-blocks
#SBATCH --array=1-3
#SBATCH --cpus-per-task=1
#SBATCH --output=linblend-blocks-%A_%a.out
set -eu
jobs=${1:?usage: sbatch --array=1-JOBS array_job.sbatch JOBS FOLDER [OPTIONS]}
folder=${2:?usage: sbatch --array=1-JOBS array_job.sbatch JOBS FOLDER [OPTIONS]}
mkdir -p "$folder"
exec octave-cli --no-gui --norc --no-history --quiet --eval \
  "pkg load linblend; addpath ('octave'); array_job ($SLURM_ARRAY_TASK_ID, $jobs, '$folder'${3:+, $3});"
