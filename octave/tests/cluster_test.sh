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
# BLEND_CLUSTER_QUERIES sets the number of queries (3e5 for the checks, 4e6
# for the measurements).
#
# The whole script is one brace group, read before any of it runs.
{
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mode=${1:-check}
if [ "$mode" = bench ]; then queries=${BLEND_CLUSTER_QUERIES:-4000000}; else queries=${BLEND_CLUSTER_QUERIES:-300000}; fi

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

# Every process in a namespace of ours, by id.
ns_pids() { ip netns pids "$1" 2>/dev/null || true; }
ns_signal() {  # ns_signal <signal> <namespace>
  pids=$(ns_pids "$2")
  if [ -n "$pids" ]; then kill -s "$1" $pids 2>/dev/null || true; fi
}
# The watchers that this script starts in the background, by id.
watchers=""
cleanup() {
  for pid in $watchers; do kill -KILL "$pid" 2>/dev/null || true; done
  for ns in $namespaces; do ns_signal KILL "$ns"; done
  for ns in $namespaces; do
    n=0
    while [ -n "$(ns_pids "$ns")" ] && [ $n -lt 50 ]; do sleep 0.1; n=$((n + 1)); done
    ip netns del "$ns" 2>/dev/null || true
  done
  namespaces=""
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
  echo "== the servers, measured"
  head_octave "addpath ('$root/bench/cluster'); cluster_bench ($queries, 9)" 1800
else
echo "== the servers: three nodes, both methods, whole and reduced"
head_octave "cluster_check ('servers', $queries)"
echo "== the parallel package alone: netcellfun with an ErrorHandler, reval of pkg load"
head_octave "cluster_check ('netcellfun', $queries)"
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
watchers="$watchers $watcher"
head_octave "cluster_check ('freezes', '$work/marks')" 60
wait $watcher
# Its processes go on and see the closed connection.
ns_signal CONT "$id-node3"
echo "== node3 killed (every process of it) while it runs its block"
watch_block KILL &
watcher=$!
watchers="$watchers $watcher"
head_octave "cluster_check ('dies', '$work/marks')" 60
wait $watcher
echo "the servers' checks took $(($(date +%s) - started)) s"
fi
# The servers' namespaces go before the scheduler's start.
for i in 1 2 3 4; do
  ns_signal KILL "$id-node$i"
done

# array_check <folder> <method>: the jobs' files the same bits as one call.
array_check() {
  (cd "$work" && env $home_env timeout 120 $octave_here --eval \
    "addpath ('$root/octave', '$here'); cluster_check ('array', '$1', 3, $queries, $2)")
}
array_incomplete() {
  (cd "$work" && env $home_env timeout 120 $octave_here --eval \
    "addpath ('$root/octave', '$here'); cluster_check ('array_incomplete', '$1', 3)")
}
# kill_job <folder>: SIGKILL, by its id, to the octave-cli of job 2 that
# writes into that folder, as soon as it runs.
kill_job() {
  n=0
  while :; do
    # The brackets keep awk's own command line from matching.
    pid=$(ps -eo pid=,args= | awk -v folder="$1" \
          '/octave-cl[i]/ && /array_job [(]2,/ && index($0, folder) { print $1; exit }')
    [ -z "$pid" ] || break
    n=$((n + 1))
    [ $n -lt 1200 ] || { echo "job 2 never started" >&2; return 1; }
    sleep 0.025
  done
  kill -KILL "$pid"
  echo "job 2 (pid $pid) killed"
}
options="'Queries', $queries, 'Whole', true"

echo "== array_job under Slurm: munged, slurmctld and slurmd, one node with three CPUs"
slurm="$work/slurm"
mkdir -p "$slurm/state" "$slurm/spool" "$slurm/munge" "$slurm/out"
# munged wants its socket's folder open to all and its key private.
chmod 711 "$slurm/munge"
dd if=/dev/urandom of="$slurm/munge/munge.key" bs=1024 count=1 2>/dev/null
chmod 400 "$slurm/munge/munge.key"
cat >"$slurm/slurm.conf" <<CONF
ClusterName=linblend
SlurmctldHost=lbnode(127.0.0.1)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$slurm/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$slurm/state
SlurmdSpoolDir=$slurm/spool
SlurmctldPidFile=$slurm/slurmctld.pid
SlurmdPidFile=$slurm/slurmd.pid
SlurmctldLogFile=$slurm/slurmctld.log
SlurmdLogFile=$slurm/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SlurmdParameters=config_overrides
ReturnToService=2
MpiDefault=none
NodeName=lbnode NodeAddr=127.0.0.1 CPUs=3 State=UNKNOWN
PartitionName=blocks Nodes=lbnode Default=YES MaxTime=INFINITE State=UP
CONF
# Slurm's processes see an empty /sys/fs/cgroup of their own (in_slurm):
# with cgroup/v1 and the plugins above, which use no cgroup, slurmd starts
# whatever the machine's cgroups (v1, v2, with or without systemd) and makes
# none.
printf 'CgroupPlugin=cgroup/v1\n' >"$slurm/cgroup.conf"
printf '127.0.0.1 lbnode\n' >>"$work/hosts"
new_ns "$id-slurm"
# getaddrinfo finds no IPv4 address, not even 127.0.0.1, on a machine that
# has loopback alone: the namespace gets one more, on a veth pair of its own.
ip -n "$id-slurm" link add lb0 type veth peer name lb1
ip -n "$id-slurm" addr add 10.99.1.1/24 dev lb0
ip -n "$id-slurm" link set lb0 up
ip -n "$id-slurm" link set lb1 up
in_slurm() {
  in_ns "$id-slurm" lbnode "mount -t tmpfs -o size=64k,mode=755 none /sys/fs/cgroup && cd '$root' && \
    exec env SLURM_CONF='$slurm/slurm.conf' $home_env $1"
}
t0=$(date +%s%N)
# daemon <log> <command>: starts a daemon, which forks into the background.
daemon() {
  in_slurm "$2" || { echo "$2 did not start:" >&2; tail -n 20 "$1" >&2; exit 1; }
}
daemon "$slurm/munge/munged.log" "munged --socket='$slurm/munge/munge.socket' --key-file='$slurm/munge/munge.key' \
  --pid-file='$slurm/munge/munged.pid' --log-file='$slurm/munge/munged.log' --seed-file='$slurm/munge/munged.seed'"
daemon "$slurm/slurmctld.log" slurmctld
daemon "$slurm/slurmd.log" slurmd
n=0
until [ "$(in_slurm "sinfo -h -o %t" 2>/dev/null)" = idle ]; do
  n=$((n + 1))
  if [ $n -ge 300 ]; then
    echo "Slurm's node did not become idle in 30 s" >&2
    tail -n 20 "$slurm/slurmctld.log" "$slurm/slurmd.log" "$slurm/munge/munged.log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "Slurm's node idle $((($(date +%s%N) - t0) / 1000000)) ms after munged started"
# sbatch_array <tasks> <folder>: submits the tasks, gives the job's id.
sbatch_array() {
  in_slurm "sbatch --parsable --array=$1 --output='$slurm/out/%A_%a.out' \
    octave/array_job.sbatch 3 '$2' \"$options\""
}
# wait_job <id>: until the job has left the queue (sbatch --wait asks only
# every few seconds), at most 60 s.
wait_job() {
  n=0
  while [ -n "$(in_slurm "squeue -h -j $1")" ]; do
    n=$((n + 1))
    [ $n -lt 600 ] || { echo "job $1 did not end within 60 s" >&2; exit 1; }
    sleep 0.1
  done
}
if [ "$mode" = bench ]; then
  # best_of <command>: the fastest wall time of 5 runs after a warm-up, in ms.
  best_of() {
    best=""
    for r in 0 1 2 3 4 5; do
      t0=$(date +%s%N)
      eval "$1" >/dev/null
      t=$((($(date +%s%N) - t0) / 1000000))
      if [ $r -gt 0 ] && { [ -z "$best" ] || [ $t -lt "$best" ]; }; then best=$t; fi
    done
    echo "$best"
  }
  bench_xargs() {  # bench_xargs <jobs> <procs>
    seq "$1" | (cd "$root" && env $home_env PROCS="$2" sh octave/array_jobs.sh "$1" "$work/bench-xargs" "$options")
  }
  echo "== array jobs, measured (fastest of 5 after a warm-up; wall time from start to the last file)"
  for size in 3 "$queries"; do
    options="'Queries', $size"
    printf '%s queries in all:\n' "$size"
    printf '  one job alone (octave-cli, pkg load, array_job)  %6d ms\n' "$(best_of "bench_xargs 1 1")"
    printf '  three jobs, xargs -P 3                             %6d ms\n' "$(best_of "bench_xargs 3 3")"
    printf '  three jobs one after another, xargs -P 1           %6d ms\n' "$(best_of "bench_xargs 3 1")"
    printf '  an array of three tasks under Slurm (sbatch to end) %5d ms\n' \
      "$(best_of 'wait_job "$(sbatch_array 1-3 "$work/bench-slurm")"')"
  done
else
t0=$(date +%s%N)
wait_job "$(sbatch_array 1-3 "$work/slurm-results")"
echo "an array of three tasks ran in $((($(date +%s%N) - t0) / 1000000)) ms"
array_check "$work/slurm-results" 0

echo "== an array task killed while it runs; then that task alone"
job=$(sbatch_array 1-3 "$work/slurm-killed")
kill_job "$work/slurm-killed"
wait_job "$job"
array_incomplete "$work/slurm-killed"
wait_job "$(sbatch_array 2 "$work/slurm-killed")"
array_check "$work/slurm-killed" 0

# The workstation's jobs run in a namespace of their own (loopback alone),
# so that the cleanup finds every one of them.
new_ns "$id-xargs"
xargs_jobs() {  # xargs_jobs <jobs> <folder>: the job numbers on standard input
  (cd "$root" && exec nsenter --net="/run/netns/$id-xargs" env $home_env PROCS=3 \
     sh octave/array_jobs.sh "$1" "$2" "$options")
}
echo "== array_job with xargs -P 3, the uniform grid, each job reading its queries from a file"
mkdir "$work/inputs"
(cd "$work" && env $home_env timeout 60 $octave_here --eval "addpath ('$root/octave'); \
  [~, ~, block_queries] = block_example (); bounds = round (linspace (0, $queries, 4)); \
  for k = 1:3 queries = block_queries (bounds(k) + 1, bounds(k + 1)); \
    save ('-binary', sprintf ('inputs/queries-%d.mat', k), 'queries'); endfor")
options="'Input', '$work/inputs/queries-%d.mat', 'Whole', true, 'Method', 1"
seq 3 | xargs_jobs 3 "$work/xargs-results"
array_check "$work/xargs-results" 1
options="'Queries', $queries, 'Whole', true, 'Method', 1"
echo "== a job of xargs -P killed while it runs; then that job alone"
seq 3 | xargs_jobs 3 "$work/xargs-killed" &
xargs_pid=$!
kill_job "$work/xargs-killed"
if wait $xargs_pid; then echo "xargs ended well although job 2 was killed" >&2; exit 1; fi
array_incomplete "$work/xargs-killed"
echo 2 | xargs_jobs 3 "$work/xargs-killed"
array_check "$work/xargs-killed" 1
fi

echo "== nothing left behind"
cleanup
trap - EXIT
left=""
for ns in $(ip netns list | awk '{ print $1 }'); do
  case $ns in "$id"-*) left="$left namespace $ns;"; esac
done
[ ! -e "$work" ] || left="$left $work;"
if ps -eo args= | grep -F "$work" | grep -v grep >/dev/null; then left="$left processes;"; fi
if [ -n "$left" ]; then echo "left behind:$left" >&2; exit 1; fi
echo "no namespace, process, pid file or log of this run left; $(($(date +%s) - started)) s in all"
exit 0
}
