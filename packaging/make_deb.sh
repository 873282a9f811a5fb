#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Builds the Debian package octave-linblend from the package tarball with
# dh-octave, in a debootstrap chroot of each Debian release given (default:
# bookworm trixie forky, Debian 12, 13 and testing), made and cached as the
# Octave version tests make theirs (tools/chroots.sh). In each, from a
# fresh clone of this repository's HEAD:
#   - the tarball (octave/package/make_package.sh) becomes the .orig.tar.gz,
#     packaging/debian/ its debian/ folder, and dpkg-buildpackage builds the
#     source and binary packages (dh_octave_check runs the self-tests);
#   - a second build in another folder gives the same .deb bytes;
#   - lintian (with --pedantic --display-info) finds no error or warning but
#     the one every first upload has, initial-upload-closes-no-bugs (no ITP
#     bug exists to close);
#   - the module files in the .deb, joined with their debug files from the
#     -dbgsym package, hold AVX2 and AVX-512 code only in their paths' functions
#     (tests/checks/check_isa_separation.sh);
#   - the .deb installs with apt, dh_octave_check --use-installed-package
#     passes (what autopkgtest-pkg-octave runs), and the worked examples run
#     from it on a processor without AVX (qemu-user, -cpu Nehalem);
#   - the package is removed again, so that the chroot's other users do not
#     load it.
# The packages are copied to <folder>/<release>/ (default dist/deb/), which
# belongs to the tree's owner. The first release that fails stops the run,
# and the script's last line says why.
#   make_deb.sh [RELEASE...]         needs root: debootstrap, chroot, mount
{
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
cache=${BLEND_CHROOT_CACHE:-/var/cache/linblend-octave-chroots}
out=${BLEND_DEB_OUT:-$root/dist/deb}
releases=${*:-bookworm trixie forky}
# Lintian tags that a first upload always has.
first_upload_tags="initial-upload-closes-no-bugs"

if [ "$(id -u)" != 0 ]; then
  echo "make_deb.sh needs root (debootstrap, chroot and mount); run it as root" >&2
  exit 1
fi
# What this machine needs is installed without recommended packages, apt's
# output in a log (tools/install_packages.sh).
apt_log=${DEPS_LOG:-$root/build/apt.log}
install() { sh "$root/tools/install_packages.sh" "$apt_log" "make deb" "$@"; }

# A statically linked x86-64 emulator, which runs inside the chroot:
# qemu-x86_64-static (qemu-user-static, up to Debian 13) or qemu-x86_64
# where it is static (qemu-user from Debian testing on, which has no
# qemu-user-static).
static_emulator() {
  for name in qemu-x86_64-static qemu-x86_64; do
    found=$(command -v "$name" || true)
    if [ -n "$found" ] && ! readelf -l "$found" | grep -q INTERP; then echo "$found"; return; fi
  done
}
qemu=""
if [ "$(uname -m)" = x86_64 ]; then
  # eu-unstrip joins a stripped module file and its debug file, so that the
  # instruction-set check reads the shipped code with its symbols; readelf
  # reads build IDs and tells a static emulator.
  install elfutils binutils
  qemu=$(static_emulator)
  if [ -z "$qemu" ]; then
    if apt-cache policy qemu-user-static 2>/dev/null | grep -q 'Candidate: [0-9]'; then
      install qemu-user-static
    else
      install qemu-user
    fi
    qemu=$(static_emulator)
  fi
  if [ -z "$qemu" ]; then
    echo "no statically linked qemu-x86_64 or qemu-x86_64-static on this machine, which the worked examples on a processor without AVX need" >&2
    exit 1
  fi
fi
. "$root/tools/chroots.sh"

# The tree's owner gets what the run leaves in it.
owner=$(stat -c %u:%g "$root")

build_release() {  # build_release <release>
  release=$1
  dir="$cache/$release"
  enter_chroot "$release" "$dir"
  in_chroot "$dir" "apt-get install -y -qq build-essential dh-octave lintian dpkg-dev >/dev/null"

  work=/work/linblend-deb
  rm -rf "$dir$work"
  mkdir -p "$dir$work"
  tree_git clone -q --no-hardlinks "$root" "$dir$work/clone"
  clone="$dir$work/clone"
  echo "== $release: octave-linblend from a fresh clone of $(tree_git -C "$root" rev-parse --short HEAD)"
  sh "$clone/octave/package/make_package.sh" "$dir$work" >/dev/null
  upstream=$(sed -n 's/^Version: *//p' "$clone/octave/package/DESCRIPTION")
  version=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$clone/packaging/debian/changelog")
  if [ "${version%-*}" != "$upstream" ]; then
    echo "packaging/debian/changelog is for $version, DESCRIPTION for $upstream" >&2
    return 1
  fi
  tarball=$(cd "$dir$work" && ls linblend-*.tar.gz)
  for n in 1 2; do
    b="$work/build$n"
    mkdir -p "$dir$b"
    cp "$dir$work/$tarball" "$dir$b/octave-linblend_$upstream.orig.tar.gz"
    tar -C "$dir$b" -xzf "$dir$work/$tarball"
    mv "$dir$b/linblend-$upstream" "$dir$b/octave-linblend-$upstream"
    cp -R "$clone/packaging/debian" "$dir$b/octave-linblend-$upstream/debian"
    echo "== $release: build $n"
    if ! in_chroot "$dir" "cd $b/octave-linblend-$upstream && dpkg-buildpackage -us -uc" \
         > "$dir$b/build.log" 2>&1; then
      tail -n 60 "$dir$b/build.log"
      echo "dpkg-buildpackage failed in $release; its log: $dir$b/build.log" >&2
      return 1
    fi
  done

  failures=0
  for deb in "$dir$work"/build1/*.deb; do
    other="$dir$work/build2/$(basename "$deb")"
    if cmp -s "$deb" "$other"; then
      echo "same bytes in both builds: $(basename "$deb") $(sha256sum < "$deb" | cut -d' ' -f1)"
    else
      echo "FAIL: $(basename "$deb") differs between the two builds"; failures=$((failures + 1))
    fi
  done

  if [ -n "$qemu" ]; then
    # The module files as shipped (stripped, in the .deb) joined with their
    # debug files (in the -dbgsym .deb, found by build ID): AVX2 code only
    # in the AVX2 path's functions, AVX-512 code only in the AVX-512 path's.
    shipped="$dir$work/shipped"
    mkdir -p "$shipped/deb" "$shipped/dbgsym" "$shipped/joined"
    dpkg-deb -x "$(ls "$dir$work"/build1/octave-linblend_*.deb)" "$shipped/deb"
    dpkg-deb -x "$(ls "$dir$work"/build1/octave-linblend-dbgsym_*.deb)" "$shipped/dbgsym"
    joined=""
    for oct in $(find "$shipped/deb" -name '*.oct'); do
      id=$(readelf -n "$oct" | sed -n 's/.*Build ID: *//p')
      debug="$shipped/dbgsym/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug"
      eu-unstrip -o "$shipped/joined/$(basename "$oct")" "$oct" "$debug"
      joined="$joined $shipped/joined/$(basename "$oct")"
    done
    if ! sh "$clone/tests/checks/check_isa_separation.sh" --expect-avx2 --expect-avx512 $joined; then
      echo "FAIL: AVX2 or AVX-512 code outside its path in the .deb's modules"; failures=$((failures + 1))
    fi
  fi

  echo "== $release: lintian $(in_chroot "$dir" "dpkg-query -W -f '\${Version}' lintian")"
  changes=$(cd "$dir$work/build1" && ls *.changes)
  in_chroot "$dir" "cd $work/build1 && lintian --pedantic --display-info $changes" \
    > "$dir$work/lintian.log" 2>&1 || true
  cat "$dir$work/lintian.log"
  bad=$(grep -E '^[EW]: ' "$dir$work/lintian.log" | awk '{ print $3 }' | grep -vxF "$first_upload_tags" || true)
  if [ -n "$bad" ]; then
    echo "FAIL: lintian: $(echo $bad)"; failures=$((failures + 1))
  fi

  echo "== $release: the installed package"
  deb=$(cd "$dir$work/build1" && ls octave-linblend_*.deb)
  in_chroot "$dir" "apt-get install -y -qq $work/build1/$deb >/dev/null"
  if ! in_chroot "$dir" "cd $work/build1/octave-linblend-$upstream && dh_octave_check --use-installed-package" \
       > "$dir$work/check.log" 2>&1; then
    cat "$dir$work/check.log"; echo "FAIL: dh_octave_check --use-installed-package"; failures=$((failures + 1))
  else
    grep -E "PASS|FAIL|Summary" "$dir$work/check.log" | tail -n 4
  fi
  cp "$clone/packaging/installed_check.m" "$clone/octave/tests/worked_examples.m" "$dir$work/"
  if [ -n "$qemu" ]; then
    # The emulator is the build machine's own (statically linked), copied
    # in for the run.
    cp "$qemu" "$dir$work/qemu-x86_64"
    echo "-- the worked examples on a processor without AVX ($(basename "$qemu") -cpu Nehalem):"
    if ! in_chroot "$dir" "cd $work && ./qemu-x86_64 -cpu Nehalem /usr/bin/octave-cli --no-gui --norc --no-history --quiet installed_check.m"; then
      echo "FAIL: the worked examples on a processor without AVX"; failures=$((failures + 1))
    fi
  fi
  in_chroot "$dir" "apt-get remove -y -qq octave-linblend >/dev/null"

  mkdir -p "$out/$release"
  cp "$dir$work"/build1/*.deb "$dir$work"/build1/*.changes "$dir$work"/build1/*.dsc \
     "$dir$work"/build1/*.tar.* "$dir$work/lintian.log" "$out/$release/"
  case $out in
    "$root"/*) chown -R "$owner" "$root/$(echo "${out#"$root"/}" | cut -d/ -f1)" ;;
  esac
  rm -rf "$dir$work"
  cleanup
  exec 9>&-
  if [ "$failures" -ne 0 ]; then echo "== $release: $failures failures (the lines FAIL above)" >&2; exit 1; fi
  echo "== $release: passed (packages in $out/$release)"
}

# Called as plain commands, so that set -e stops the run at the first
# command that fails, whose message is then the last line.
for release in $releases; do
  build_release "$release"
done
exit 0
}
