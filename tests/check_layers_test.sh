#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# check_layers_test.sh <source root>
# check_layers.sh fails, with its message, on each fault planted in a copy of
# the layers and the source list: a kernel that includes the gateway layer,
# a host's file or a host's own header, a lower layer that includes a higher
# one, a source file that no list names, a listed file that does not exist.
# The unchanged copy passes.
set -eu
root=${1:?usage: check_layers_test.sh <source root>}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/planted_faults.sh"

# fresh: $work/tree, a new copy of what the check reads.
fresh() {
  rm -rf "$work/tree" && mkdir "$work/tree"
  (cd "$root" && cp -R shared colblend vecblend sources.mk "$work/tree/")
}
# include <file> <include line>: the line added to <file> of the copy.
include() { printf '%s\n' "$2" >> "$work/tree/$1"; }
check() { sh "$here/check_layers.sh" "$work/tree"; }

fresh
expect pass 'the layers include only the layers below them' check
# Faults in five files at once, and two in the source list: each is
# reported.
include shared/kernels/search_plan.hpp '#include "../gateway/host_api.hpp"'
include shared/kernels/uniform_method.hpp '#include <mex.h>'
include shared/rules/edges.hpp '#  include <octave/oct.h>'
include shared/rules/blend.hpp '#include "../../host/array.hpp"'
include shared/lanes/lanes.hpp '#include "../rules/blend.hpp"'
printf '// not built\n' > "$work/tree/shared/kernels/kernels_extra.cpp"
rm "$work/tree/shared/kernels/borrowed_tables.cpp"
expect fail 'search_plan.hpp includes "../gateway/host_api.hpp" \(shared/gateway/host_api.hpp\), outside the layers it may use: kernels rules lanes$
shared/kernels/uniform_method.hpp includes a host.s header$
shared/rules/edges.hpp includes a host.s header$
blend.hpp includes "../../host/array.hpp" \(shared/../host/array.hpp\), outside
lanes.hpp includes "../rules/blend.hpp" \(shared/rules/blend.hpp\), outside the layers it may use: lanes$
shared/kernels/kernels_extra.cpp is in no list of sources.mk
sources.mk names shared/kernels/borrowed_tables.cpp, which does not exist' check

finish "check_layers.sh fails on every planted fault and passes the tree"
