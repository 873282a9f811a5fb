#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# as_owner.sh COMMAND...: runs COMMAND as the owner of the current folder
# where root runs it in a folder that another user owns (`sudo make demo` in
# a user's clone), so that what it builds there belongs to that user; runs it
# as it is otherwise. The user keeps no groups beyond the own ones, and HOME
# is the user's home (the folder itself for a user without one).
# as_owner.sh --who: prints the owner's user id where COMMAND would change
# hands, and nothing otherwise.
set -eu
uid=$(stat -c %u .)
gid=$(stat -c %g .)
if [ "$(id -u)" != 0 ] || [ "$uid" = 0 ]; then
  [ "${1:-}" = --who ] && exit 0
  exec "$@"
fi
[ "${1:-}" = --who ] && { echo "$uid"; exit 0; }
entry=$(getent passwd "$uid" || true)
if [ -n "$entry" ]; then
  groups=--init-groups
  home=$(echo "$entry" | cut -d: -f6)
  [ -d "$home" ] || home=$(pwd)
else
  groups=--clear-groups
  home=$(pwd)
fi
exec setpriv --reuid="$uid" --regid="$gid" $groups env HOME="$home" USER="${entry%%:*}" LOGNAME="${entry%%:*}" "$@"
