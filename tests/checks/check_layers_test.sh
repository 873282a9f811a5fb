#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# check_layers_test.sh ROOT (the source root)
# check_layers.sh fails, with its message, on each fault planted in a copy of
# the layers, the source list and the recipes: a kernel that includes the
# gateway layer, a host's file or a host's own header, a lower layer that
# includes a higher one, a kernel, gateway or binding source that no list
# names, a listed file that does not exist, a recipe that writes a flag or
# define of the list by hand, MATLAB commands in docs/matlab.md that
# disagree with the list. The unchanged copy passes.
set -eu
[ -n "${1:-}" ] || { echo "usage: check_layers_test.sh ROOT" >&2; exit 2; }
root=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/planted_faults.sh"

# fresh: $work/tree, a new copy of what the check reads.
fresh() {
  rm -rf "$work/tree" && mkdir "$work/tree"
  (cd "$root" && cp -R shared colblend vecblend octave cmake docs sources.mk CMakeLists.txt "$work/tree/")
}
# edit <file> <sed script>: the copy's <file>, edited.
edit() { sed -i "$2" "$work/tree/$1"; }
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

# Sources that no list names: a gateway's list and a binding's list gone,
# a binding source added.
fresh
edit sources.mk '/^VECBLEND_GATEWAY_SOURCES/d; /^BLEND_OCT_BINDING_SOURCES/d'
printf '// not built\n' > "$work/tree/octave/native/extra.cc"
expect fail '^vecblend/gateway.cpp is in no list of sources.mk
^octave/native/host_native.cpp is in no list of sources.mk
^octave/native/extra.cc is in no list of sources.mk' check

# Recipes that write by hand what the list holds.
fresh
include CMakeLists.txt 'add_compile_options(-ffp-contract=off)'
include octave/package/Makefile 'BLEND_FLAGS += -DBLEND_HAVE_AVX2=1'
include octave/build_mex.m "  flags = '/std:c++17 /fp:precise';"
expect fail '^CMakeLists.txt writes -ffp-contract=off by hand
^octave/package/Makefile writes -DBLEND_HAVE_AVX2=1 by hand
^octave/build_mex.m writes /fp:precise by hand' check

# MATLAB commands that disagree with the list: a source left out, a flag
# that results depend on, a wide path's flag and a define dropped, the MSVC
# flags changed; and a list that gained a flag the commands lack.
fresh
edit docs/matlab.md 's# shared/kernels/kernel_sets.cpp##; 0,/ -fno-fast-math/s///; s/-mavx512f -mno-fma'"'"'/-mavx512f'"'"'/; 0,/-DBLEND_HAVE_AVX2=1 /s///; s#/fp:precise#/fp:strict#; s#`/arch:AVX2`#`/arch:AVX`#'
expect fail 'not in the commands: shared/kernels/kernel_sets.cpp
^3 of the 4 MATLAB commands of docs/matlab.md have the flags of sources.mk: -ffp-contract=off -fno-fast-math
has no command with the AVX512 flags of sources.mk: -mavx512f -mno-fma$
links a module lacks -DBLEND_HAVE_AVX2=1
lacks the MSVC flags of sources.mk
lacks the MSVC AVX2 flags of sources.mk' check
fresh
edit sources.mk 's/^BLEND_RESULT_FLAGS := .*/& -frounding-math/'
expect fail '^0 of the 4 MATLAB commands of docs/matlab.md have the flags of sources.mk' check

finish "check_layers.sh fails on every planted fault and passes the tree"
