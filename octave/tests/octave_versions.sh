#!/bin/sh
# The whole test suite on the Octave of newer Debian releases, each in a
# minimal Debian chroot made with debootstrap:
#   trixie   Debian 13, Octave 9.4
#   forky    Debian testing, Octave 11.3
# The chroots are kept in a cache folder outside the clone (BLEND_CHROOT_CACHE,
# default /var/cache/linblend-octave-chroots), so that later runs reuse them
# with the packages they installed. In each chroot, from a fresh clone of
# this repository's HEAD: `make test` (which installs what it needs with
# apt-get), then the package tarball installed with pkg and tested there,
# the worked examples, the golden table through both bindings and the
# binding-agreement test, and the package once more as a processor without
# AVX (qemu-user's Nehalem). With BLEND_VERSIONS_BENCH=1 it also times both
# bindings against interp1 in each chroot; with BLEND_VERSIONS_BENCH=only it
# only times them, in the chroot's last clone and build where there is one.
#   octave_versions.sh [release ...]      needs root: debootstrap, chroot, mount
#
# The whole script is one brace group, read before any of it runs, so that
# editing the file while a run goes on cannot change what that run does.
{
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${BLEND_CHROOT_CACHE:-/var/cache/linblend-octave-chroots}
releases=${*:-trixie forky}
bench=${BLEND_VERSIONS_BENCH:-0}

if [ "$(id -u)" != 0 ]; then
  echo "octave_versions.sh needs root (debootstrap, chroot and mount); run it as root" >&2
  exit 1
fi
if ! command -v debootstrap >/dev/null || ! command -v flock >/dev/null || ! command -v git >/dev/null; then
  echo "installing debootstrap, util-linux and git"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap util-linux git >/dev/null
fi

# The Debian archive this machine's apt uses: the first source for its own
# release (not its -updates or -security suites), in deb822 .sources files
# or in sources.list.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
archive_address() {
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v want="$codename" '
      function flush() { if (deb && uri != "" && suite_ok) { print uri; exit } deb = 0; uri = ""; suite_ok = 0 }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { deb = ($0 ~ /(^|[ \t])deb([ \t]|$)/) }
      /^URIs:/ { uri = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == want) suite_ok = 1 }
      END { flush() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    # deb [options] URI suite components
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" |
      awk -v want="$codename" '$1 == "deb" && $3 == want { print $2; exit }'
  done
}
mirror=$(archive_address | head -n 1)
if [ -z "$mirror" ]; then
  echo "no Debian archive for '$codename' in /etc/apt/sources.list.d/ or /etc/apt/sources.list" >&2
  exit 1
fi

mkdir -p "$cache"
mounted=""
cleanup() {
  # Unmount what this run mounted, innermost first, also after a failure.
  for m in $mounted; do
    umount -R "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done
  mounted=""
}
trap cleanup EXIT
trap 'exit 130' INT TERM

bind() {  # bind <chroot> <what>
  target="$1$2"
  case $2 in
    /proc) mount -t proc proc "$target" ;;
    *) mount --rbind "$2" "$target" && mount --make-rslave "$target" ;;
  esac
  mounted="$target $mounted"
}

in_chroot() {  # in_chroot <chroot> <command>: as root, with a plain environment
  chroot "$1" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive sh -c "$2"
}

# A chroot of <release> in the cache, made once: a minimal Debian with the
# machine's archive. Debian 12's debootstrap has no script of its own for
# releases after trixie; those are made with the script for sid.
make_chroot() {  # make_chroot <release> <folder>
  [ -f "$2/.complete" ] && return 0
  rm -rf "$2.partial"
  script=/usr/share/debootstrap/scripts/$1
  [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
  echo "making a $1 chroot in $2 (debootstrap, from $mirror)"
  if ! debootstrap --variant=minbase --include=make "$1" "$2.partial" "$mirror" "$script" \
       > "$2.debootstrap.log" 2>&1; then
    tail -n 20 "$2.debootstrap.log"
    echo "debootstrap $1 failed; its log: $2.debootstrap.log" >&2
    return 1
  fi
  echo "deb $mirror $1 main" > "$2.partial/etc/apt/sources.list"
  # A minimal system stays minimal: what `make deps` installs comes without
  # the packages that Debian merely recommends (a Java runtime, fonts, a GUI).
  echo 'APT::Install-Recommends "false";' > "$2.partial/etc/apt/apt.conf.d/99no-recommends"
  rm -rf "$2"
  mv "$2.partial" "$2"
  touch "$2/.complete"
}

# The archive served here is a snapshot: apt refuses the index of a release
# whose Release file carries a Valid-Until date that has passed (Debian
# testing does). Only then, and only in that chroot, apt is told not to check
# that date.
update_apt() {  # update_apt <chroot>
  log=$(in_chroot "$1" "apt-get update -qq" 2>&1) || true
  if echo "$log" | grep -q "is expired"; then
    cat > "$1/etc/apt/apt.conf.d/99snapshot-valid-until" <<'EOF'
// The archive behind this chroot is a snapshot whose Release file has
// expired; its index is taken all the same.
Acquire::Check-Valid-Until "false";
EOF
    log=$(in_chroot "$1" "apt-get update -qq" 2>&1) || { echo "$log"; return 1; }
  fi
  if echo "$log" | grep -q "^E:"; then echo "$log"; return 1; fi
}

run_release() {  # run_release <release>
  release=$1
  dir="$cache/$release"
  exec 9>"$cache/$release.lock"
  flock 9
  make_chroot "$release" "$dir"
  cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
  # Mounts left by a run that was killed before it could clean up.
  for m in /dev /sys /proc; do
    if mountpoint -q "$dir$m"; then umount -R "$dir$m" 2>/dev/null || umount -l "$dir$m"; fi
  done
  for m in /proc /sys /dev; do bind "$dir" $m; done
  update_apt "$dir"
  # make runs the rest: `make test` installs what it needs itself.
  in_chroot "$dir" "command -v make >/dev/null || apt-get install -y -qq make >/dev/null"

  clone=/work/linblend
  if [ "$bench" = only ] && [ -d "$dir$clone/build/octave" ]; then
    # The benchmark scripts as they are now, on the last build.
    cp -R "$root"/bench/peers/. "$dir$clone/bench/peers/"
  else
    rm -rf "$dir$clone"
    mkdir -p "$dir/work"
    git clone -q --no-hardlinks "$root" "$dir$clone"
    echo "== $release: make test (a fresh clone of $(git -C "$root" rev-parse --short HEAD))"
    in_chroot "$dir" "cd $clone && make test"
  fi
  version=$(in_chroot "$dir" "octave-cli --version" | sed -n '1s/.*version //p')
  if [ "$bench" != only ]; then
    # The package as this release's mkoctfile builds it (with LTO from Debian
    # 13 on), installed and checked, then checked again as a processor
    # without AVX.
    echo "== $release, Octave $version: the package (also as a processor without AVX), the worked examples, the golden table, the bindings"
    in_chroot "$dir" "command -v qemu-x86_64 >/dev/null || apt-get install -y -qq qemu-user >/dev/null"
    in_chroot "$dir" "cd $clone && \
      BLEND_NO_AVX2_RUN='env OPENBLAS_CORETYPE=Nehalem qemu-x86_64 -cpu Nehalem' sh octave/tests/package_test.sh octave-cli && \
      ctest --test-dir build --output-on-failure -R 'octave_(golden|bindings_agree|result_lifetime)'"
  fi
  if [ "$bench" != 0 ]; then
    echo "== $release, Octave $version: speed"
    in_chroot "$dir" "cd $clone && ctest --test-dir build -V -R '^octave_binding_mex\$' | grep -o 'MEX interface:.*'"
    in_chroot "$dir" "cd $clone && taskset -c ${BLEND_BENCH_CPU:-1} octave-cli --no-gui --norc --quiet \
      --eval \"addpath('bench/peers'); versions_octave('build/octave', 'build/octave-mex')\""
  fi
  cleanup
  exec 9>&-
  echo "== $release, Octave $version: passed"
}

for release in $releases; do
  run_release "$release"
done
exit 0
}
