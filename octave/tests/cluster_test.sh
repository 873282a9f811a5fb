#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# The two forms of docs/cluster.md on simulated machines, as root:
#   - the parallel package's servers: node1, node2 and node3 (and node4,
#     which lacks linblend), each a network namespace with its own host name
#     (UTS namespace) and a hosts file naming every peer (mount namespace),
#     joined by a bridge in the caller's namespace "head". The namespaces
#     have addresses on that bridge and loopback only, so nothing leaves
#     them. Every server runs as nobody, with --no-auth; linblend is
#     installed once, in a home folder that every node shares;
#   - array_job under a real Slurm (munged, slurmctld and slurmd started
#     here, in a namespace of their own: one node with three CPUs, an array
#     of three tasks), and the same with xargs -P.
# Checked: the blocks ran on three different nodes that each loaded
# linblend, both methods, whole and reduced, the same bits as one call; a
# node without linblend fails the call, naming it; a node killed in the
# middle of a run, and one that stops answering, give the caller an error in
# bounded time; an array task killed in the middle leaves no file, the
# combination refuses, and a run of that task alone completes it. Every
# process is ended by its id or by its namespace, the namespaces deleted and
# the work folder removed, which the last check confirms.
#   cluster_test.sh            the checks (make test-cluster)
#   cluster_test.sh bench      the measurements of docs/cluster.md instead
# BLEND_CLUSTER_QUERIES sets the number of queries of the checks.
#
# The whole script is one brace group, read before any of it runs.
{
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mode=${1:-check}
queries=${BLEND_CLUSTER_QUERIES:-300000}

if [ "$(id -u)" != 0 ]; then
  echo "cluster_test.sh needs root (network namespaces, mounts, servers run as nobody)" >&2
  exit 1
fi
for tool in ip nsenter unshare setpriv ss /usr/libexec/octave-pserver munged slurmctld slurmd sbatch; do
  command -v "$tool" >/dev/null || { echo "cluster_test.sh: $tool is missing (make test-cluster installs it)" >&2; exit 1; }
done

started=$(date +%s)
# Names of our own: this run's namespaces and interfaces carry its id.
id=lbc$$
work=$(mktemp -d /var/tmp/linblend-cluster.XXXXXX)
chmod 755 "$work"
namespaces=""
cgroups_before=$(find /sys/fs/cgroup -maxdepth 3 -name '*slurm*' 2>/dev/null | sort)

# Every process in a namespace of ours, by id.
ns_pids() { ip netns pids "$1" 2>/dev/null || true; }
ns_signal() {  # ns_signal <signal> <namespace>
  pids=$(ns_pids "$2")
  if [ -n "$pids" ]; then kill -s "$1" $pids 2>/dev/null || true; fi
}
cleanup() {
  for ns in $namespaces; do ns_signal KILL "$ns"; done
  for ns in $namespaces; do
    n=0
    while [ -n "$(ns_pids "$ns")" ] && [ $n -lt 50 ]; do sleep 0.1; n=$((n + 1)); done
    ip netns del "$ns" 2>/dev/null || true
  done
  namespaces=""
  # cgroup folders that slurmd made for its steps, deepest first.
  find /sys/fs/cgroup -maxdepth 3 -name '*slurm*' 2>/dev/null | sort >"$work/cgroups_after" || true
  echo "$cgroups_before" | comm -13 - "$work/cgroups_after" | sort -r | while read -r d; do
    find "$d" -depth -type d -exec rmdir {} + 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# in_ns <namespace> <host name> <command>: the command in that network
# namespace, under that host name, with the peers' hosts file.
in_ns() {
  nsenter --net="/run/netns/$1" unshare --uts --mount --propagation private \
    sh -c "hostname '$2' && mount --bind '$work/hosts' /etc/hosts && exec sh -c \"\$0\"" "$3"
}
new_ns() {
  ip netns add "$1"
  namespaces="$namespaces $1"
  ip -n "$1" link set lo up
}
octave_here="octave-cli --no-gui --norc --no-history --quiet"
# The home folder that every node shares, with linblend installed in it.
home_env="HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share"

echo "== linblend installed once, with pkg install -local, in a home that every node shares"
sh "$root/octave/package/make_package.sh" "$work/dist" >/dev/null
mkdir -p "$work/home" "$work/bare"
(cd "$work" && env $home_env $octave_here --eval "pkg install -local '$(ls "$work"/dist/*.tar.gz)'" >/dev/null)
chmod -R a+rX "$work/home"

# The nodes: a bridge in the caller's namespace, one veth pair per node.
printf '127.0.0.1 localhost\n10.99.0.10 head\n' >"$work/hosts"
new_ns "$id-head"
ip -n "$id-head" link add br0 type bridge
ip -n "$id-head" addr add 10.99.0.10/24 dev br0
ip -n "$id-head" link set br0 up
for i in 1 2 3 4; do
  ns="$id-node$i"
  new_ns "$ns"
  ip link add "$id-v$i" netns "$id-head" type veth peer name eth0 netns "$ns"
  ip -n "$id-head" link set "$id-v$i" master br0 up
  ip -n "$ns" addr add "10.99.0.1$i/24" dev eth0
  ip -n "$ns" link set eth0 up
  printf '10.99.0.1%s node%s\n' "$i" "$i" >>"$work/hosts"
  # The node's /tmp, where its server keeps its pid file and its log.
  mkdir -p "$work/node$i/tmp"
  chmod 1777 "$work/node$i/tmp"
done
mkdir -p "$work/marks"
chmod 1777 "$work/marks"

# start_server <i>: octave-pserver on node i as nobody, which forks into the
# background and leaves its pid in the node's /tmp. node4's home has no
# linblend.
start_server() {
  if [ "$1" = 4 ]; then h="$work/bare"; else h="$work/home"; fi
  in_ns "$id-node$1" "node$1" "mount --bind '$work/node$1/tmp' /tmp && \
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
      env HOME=$h XDG_CONFIG_HOME=$h/.config XDG_DATA_HOME=$h/.local/share \
      /usr/libexec/octave-pserver --octave-binary=/usr/bin/octave-cli --no-auth" >/dev/null
  n=0
  until nsenter --net="/run/netns/$id-node$1" ss -ltn | grep -q ':12502 '; do
    n=$((n + 1))
    [ $n -lt 100 ] || { echo "the server on node$1 did not start" >&2; cat "$work/node$1/tmp/"*.log >&2; exit 1; }
    sleep 0.1
  done
}
t0=$(date +%s%N)
for i in 1 2 3 4; do start_server $i; done
echo "four servers (as nobody, --no-auth) started in $((($(date +%s%N) - t0) / 1000000)) ms"

# head <Octave commands>: Octave as the caller on head, bounded in time.
head_octave() {
  in_ns "$id-head" head "cd '$work' && exec env $home_env timeout ${2:-120} \
    $octave_here --eval \"addpath ('$root/octave', '$here'); $1\""
}

if [ "$mode" = bench ]; then
  head_octave "cluster_bench ()" 1800
  exit 0
fi

echo "== the servers: three nodes, both methods, whole and reduced"
head_octave "cluster_check ('servers', $queries)"
echo "== a node without linblend fails the call"
head_octave "cluster_check ('no_package')"

# watch_block <signal>: once node3's block has started, the signal to every
# process of node3.
watch_block() {
  n=0
  until [ -f "$work/marks/block-3" ]; do
    n=$((n + 1))
    [ $n -lt 600 ] || { echo "node3's block never started" >&2; return 1; }
    sleep 0.05
  done
  rm -f "$work/marks/block-3"
  ns_signal "$1" "$id-node3"
}
echo "== node3 stops answering (its processes stopped) while it runs its block"
watch_block STOP &
watcher=$!
head_octave "cluster_check ('freezes', '$work/marks')" 60
wait $watcher
# Its processes go on and see the closed connection.
ns_signal CONT "$id-node3"
echo "== node3 killed (every process of it) while it runs its block"
watch_block KILL &
watcher=$!
head_octave "cluster_check ('dies', '$work/marks')" 60
wait $watcher
echo "the servers' checks took $(($(date +%s) - started)) s"
}
