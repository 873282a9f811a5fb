# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Debian chroots made with debootstrap and kept in a cache folder, shared by
# the scripts that run the suites or build the Debian package on other
# releases. Sourced (not run) by a script that is root, with `cache` set to
# the cache folder and `root` to the project's tree; it installs debootstrap,
# flock and git where missing (tools/install_packages.sh: apt's output in
# DEPS_LOG, default build/apt.log).
#   enter_chroot <release> <folder> [<arch>]   locks, makes, mounts, apt index
#   in_chroot <chroot> <command>               runs a command inside, as root
#   tree_git <git arguments>                   git on the project's tree
#   cleanup                                    unmounts what was mounted
# The lock taken by enter_chroot (file descriptor 9) is held until the
# caller closes it with `exec 9>&-`, after cleanup.

apt_log=${DEPS_LOG:-$root/build/apt.log}
sh "$root/tools/install_packages.sh" "$apt_log" "${DEPS_FOR:-$(basename "$0")}" debootstrap util-linux git

# git on the project's tree, which may belong to another user (root runs
# `make deb` in a user's clone), where git refuses it for "dubious
# ownership": the tree and its .git are declared safe in a global
# configuration of their own, for this one command.
tree_git() {
  real_root=$(cd "$root" && pwd -P)
  git_home=$(mktemp -d)
  printf '[safe]\n\tdirectory = %s\n\tdirectory = %s/.git\n' "$real_root" "$real_root" > "$git_home/.gitconfig"
  if HOME=$git_home git "$@"; then rm -rf "$git_home"; else git_status=$?; rm -rf "$git_home"; return $git_status; fi
}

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
# machine's archive, of the machine's own architecture or of <arch> (i386
# runs natively on x86-64). Debian 12's debootstrap has no script of its own for
# releases after trixie; those are made with the script for sid.
make_chroot() {  # make_chroot <release> <folder> [<arch>]
  [ -f "$2/.complete" ] && return 0
  rm -rf "$2.partial"
  script=/usr/share/debootstrap/scripts/$1
  [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
  arch_option=${3:+--arch=$3}
  echo "making a $1${3:+ $3} chroot in $2 (debootstrap, from $mirror)"
  if ! debootstrap $arch_option --variant=minbase --include=make "$1" "$2.partial" "$mirror" "$script" \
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

# Takes <folder>'s lock, makes the chroot where it is missing, mounts /proc,
# /sys and /dev in it and refreshes its apt index.
enter_chroot() {  # enter_chroot <release> <folder> [<arch>]
  exec 9>"$2.lock"
  flock 9
  make_chroot "$1" "$2" "${3:-}"
  cp /etc/resolv.conf "$2/etc/resolv.conf" 2>/dev/null || true
  # Mounts left by a run that was killed before it could clean up.
  for m in /dev /sys /proc; do
    if mountpoint -q "$2$m"; then umount -R "$2$m" 2>/dev/null || umount -l "$2$m"; fi
  done
  for m in /proc /sys /dev; do bind "$2" $m; done
  update_apt "$2"
}
