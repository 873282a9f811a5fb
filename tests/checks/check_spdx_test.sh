#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# check_spdx_test.sh ROOT (the source root)
# check_spdx.sh fails, with its message, on each fault planted in a copy of
# the tree: a source without its SPDX identifier, one without the copyright
# line, one whose lines come after its first ten, a new file not yet
# committed (a script run by name, a CMakeLists.txt), no AUTHORS file. Exits 77 (skipped) where the tree is no git checkout.
set -eu
[ -n "${1:-}" ] || { echo "usage: check_spdx_test.sh ROOT" >&2; exit 2; }
root=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/planted_faults.sh"
need_git_checkout "$root"
tree=$work/tree
copy_tree "$root" "$tree"
check() { sh "$here/check_spdx.sh" "$tree"; }

# Faults in five files at once: each is reported, and only those (the
# unchanged tree passes: source_licence_lines).
sed -i '/SPDX-License-Identifier/d' "$tree/shared/kernels/uniform_method.hpp"
sed -i 's/The colblend and vecblend authors/The authors/' "$tree/octave/help/colblend.m"
# Nine blank lines first: the copyright line is line 10, the SPDX line 11.
{ printf '\n\n\n\n\n\n\n\n\n'; cat "$root/host/mx.cpp"; } > "$tree/host/mx.cpp"
printf '#!/bin/sh\n# Copyright (c) 2026, The colblend and vecblend authors\necho new\n' > "$tree/tools/new_tool"
mkdir "$tree/extra" && printf '# SPDX-License-Identifier: BSD-3-Clause\n' > "$tree/extra/CMakeLists.txt"
expect fail 'no SPDX identifier \(SPDX-License-Identifier: BSD-3-Clause\): shared/kernels/uniform_method.hpp$
no copyright line .*: octave/help/colblend.m$
no SPDX identifier .*: host/mx.cpp$
no SPDX identifier .*: tools/new_tool$
no copyright line .*: extra/CMakeLists.txt$
^5 missing lines$' check
git -C "$tree" reset -q --hard && git -C "$tree" clean -qfd
rm "$tree/AUTHORS"
expect fail 'no AUTHORS file' check

finish "check_spdx.sh reports every planted fault and only those"
