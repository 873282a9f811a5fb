#!/usr/bin/python3
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause

"""The workloads users have, end to end in Octave, for one build or several
compared: our modules through the native binding (.oct) against
numpy.interp, Octave's interp1 (8 columns) and the floor, one pass over the
queries (xi + 1).

    workloads.py [--quick] [--out DIR] NAME=BUILD [NAME=BUILD ...]

BUILD is a build folder (its octave/ holds colblend.oct and vecblend.oct)
or any folder below which they are installed; the first named is the one
the others are held against (before=build-main after=build).

Edges: linspace, jittered (each edge moved by up to 15% of a spacing),
irregular (gaps uniform in [0.01, 1.01)), steps (every tenth interior edge
repeated) and falling (linspace from 1 down to 0); n = 1e3, 1e5, 1e7;
m = 1e6 queries uniform in [min - 10%, max + 10%] of the span, in random
order and sorted; 1 column (vecblend) and 8 columns (colblend, random
queries, n up to 1e5). Both methods where the edges are equally spaced,
else the search.

The protocol: a warm-up round, then REPEATS repeats of ROUNDS rounds; each
round runs every build in a fresh Octave process and numpy in a fresh
Python process, in an order that rotates from round to round. Every ratio
is formed within a round (search / uniform, search / floor, interp1 /
search in one process; numpy / search and new / old across the processes
of one round), and its median over the rounds is the repeat's figure. The
table gives the range of the repeats' figures.
"""

import argparse
import datetime
import os
import statistics
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import octave_version, processor, read_results, table_lines  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
KINDS = ("linspace", "jittered", "irregular", "steps", "falling")
UNIFORM_KINDS = ("linspace", "falling")  # equally spaced: the uniform grid applies
FULL = dict(kinds=KINDS, edge_counts=(1000, 100000, 10000000), orders=("random", "sorted"),
            rounds=4, calls=5)
# About two minutes a build: the edges the search is measured on, n = 1e3
# and 1e5, random queries.
QUICK = dict(kinds=("linspace", "jittered", "irregular"), edge_counts=(1000, 100000),
             orders=("random",), rounds=3, calls=3)
QUERIES = 1000000
# 8 columns of 1e7 edges would be 640 MB in every process, and interp1's
# call alone a second: the tables stop at 1e5 edges.
MAX_TABLE_EDGES = 100000
# numpy's call takes 30 to 100 times ours: fewer of them suffice.
NUMPY_CALLS = 3


def make_edges(kind, n, rng):
    if kind == "linspace":
        return np.linspace(0.0, 1.0, n)
    if kind == "falling":
        return np.linspace(1.0, 0.0, n)
    if kind == "jittered":
        h = 1.0 / (n - 1)
        return np.linspace(0.0, 1.0, n) + rng.uniform(-0.15 * h, 0.15 * h, n)
    if kind == "irregular":
        return np.cumsum(rng.uniform(0.01, 1.01, n))
    if kind == "steps":
        k = np.arange(n)
        g = k - k // 10  # edge 10j repeats edge 10j - 1
        return g / g[-1]
    raise ValueError(kind)


def make_cases(out, plan, rng):
    """Writes the edge and query files; returns one dict per workload."""
    cases = []
    for kind in plan["kinds"]:
        for n in plan["edge_counts"]:
            stem = f"{kind}_n{n}"
            x = make_edges(kind, n, rng)
            lo, hi = min(x[0], x[-1]), max(x[0], x[-1])
            xi = rng.uniform(lo - 0.1 * (hi - lo), hi + 0.1 * (hi - lo), QUERIES)
            x.tofile(os.path.join(out, stem + ".x.bin"))
            xi.tofile(os.path.join(out, stem + ".random.bin"))
            np.sort(xi).tofile(os.path.join(out, stem + ".sorted.bin"))
            for order in plan["orders"]:
                for cols in (1, 8) if order == "random" and n <= MAX_TABLE_EDGES else (1,):
                    cases.append(dict(name=f"{stem}_{order}_c{cols}", kind=kind, n=n, order=order,
                                      cols=cols, x=stem + ".x.bin", xi=f"{stem}.{order}.bin",
                                      uniform=kind in UNIFORM_KINDS))
    return cases


def write_case_list(path, cases):
    with open(path, "w") as f:
        for c in cases:
            f.write(f"{c['name']} {c['x']} {c['xi']} {c['n']} {c['cols']} {int(c['uniform'])}\n")


def find_oct_dir(build):
    for sub in ("octave", ""):
        if os.path.exists(os.path.join(build, sub, "vecblend.oct")):
            return os.path.join(build, sub)
    for root, _, files in os.walk(build):
        if "vecblend.oct" in files and "colblend.oct" in files:
            return root
    sys.exit(f"workloads.py: no colblend.oct and vecblend.oct below {build}")


def source_commit(build):
    """The commit a CMake build folder was configured from, "+" where its
    tree differs from it; empty for any other folder."""
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            source = next(line.split("=", 1)[1].strip() for line in f
                          if line.startswith("CMAKE_HOME_DIRECTORY:"))
        git = ["git", "-C", source]
        commit = subprocess.run(git + ["rev-parse", "--short", "HEAD"], capture_output=True,
                                text=True, check=True).stdout.strip()
        changed = subprocess.run(git + ["status", "--porcelain", "--untracked-files=no"],
                                 capture_output=True, text=True, check=True).stdout.strip()
        return commit + ("+" if changed else "")
    except (OSError, StopIteration, subprocess.CalledProcessError):
        return ""


def run_octave(oct_dir, data, case_file, results, calls):
    expr = (f"addpath('{HERE}'); "
            f"workloads_octave('{data}', '{oct_dir}', '{case_file}', '{results}', {calls});")
    subprocess.run(["octave-cli", "--no-gui", "--norc", "--no-history", "--quiet", "--eval", expr],
                   check=True)


def run_numpy(data, case_file, results, calls):
    subprocess.run([sys.executable, os.path.abspath(__file__), "--numpy-child", data, case_file,
                    results, str(calls)], check=True)


def numpy_child(data, case_file, results, calls):
    """numpy.interp on the one-column workloads: the median of CALLS calls
    after one to warm up, one call where that took a quarter second (1e7
    edges, a second a call). numpy wants rising edges: falling ones are turned
    round before the clock starts, as a caller would."""
    with open(case_file) as f, open(results, "w") as out:
        for line in f:
            name, xfile, xifile, n, cols, _ = line.split()
            if cols != "1":
                continue
            x = np.fromfile(os.path.join(data, xfile))
            xi = np.fromfile(os.path.join(data, xifile))
            y = np.random.default_rng(int(n)).uniform(0.0, 1.0, int(n))
            if x[-1] < x[0]:
                x, y = x[::-1].copy(), y[::-1].copy()
            start = time.perf_counter()
            np.interp(xi, x, y)
            times = []
            for _ in range(calls if time.perf_counter() - start < 0.25 else 1):
                start = time.perf_counter()
                np.interp(xi, x, y)
                times.append(time.perf_counter() - start)
            out.write(f"{name} numpy {statistics.median(times):.9g}\n")


def measure(builds, data, cases, plan, repeats):
    """times[repeat][round][process][(name, contender)] = seconds."""
    case_file = os.path.join(data, "cases.txt")
    write_case_list(case_file, cases)
    processes = [(name, find_oct_dir(path)) for name, path in builds] + [("numpy", None)]
    results = os.path.join(data, "results.txt")

    def run(process, case_list):
        name, oct_dir = process
        if oct_dir is None:
            run_numpy(data, case_list, results, NUMPY_CALLS)
        else:
            run_octave(oct_dir, data, case_list, results, plan["calls"])
        return read_results(results)

    # Warm-up: every process once on the small workloads, untimed.
    warm = os.path.join(data, "warm-up.txt")
    write_case_list(warm, [c for c in cases if c["n"] == min(plan["edge_counts"])])
    for p in processes:
        run(p, warm)
    times = []
    start = time.time()
    for r in range(repeats):
        rounds = []
        for k in range(plan["rounds"]):
            turn = (r * plan["rounds"] + k) % len(processes)
            per_process = {}
            for p in processes[turn:] + processes[:turn]:
                per_process[p[0]] = run(p, case_file)
            rounds.append(per_process)
            done = r * plan["rounds"] + k + 1
            left = (time.time() - start) / done * (repeats * plan["rounds"] - done)
            print(f"round {done}/{repeats * plan['rounds']} done, about {left / 60:.1f} min left",
                  file=sys.stderr)
        times.append(rounds)
    return times


def ratio_range(times, ratio):
    """The lowest and highest over the repeats of the median over the rounds
    of RATIO (a function of one round's times, None where it does not apply)."""
    medians = []
    for rounds in times:
        values = [v for v in (ratio(t) for t in rounds) if v is not None]
        if values:
            medians.append(statistics.median(values))
    return (min(medians), max(medians)) if medians else None


def cell(span, digits=2, suffix=""):
    if span is None:
        return "-"
    lo, hi = span
    return f"{lo:.{digits}f}-{hi:.{digits}f}{suffix}"


def of(build, case, contender):
    def get(t):
        return t[build].get((case["name"], contender))
    return get


def quotient(over, under):
    def ratio(t):
        a, b = over(t), under(t)
        return a / b if a is not None and b else None
    return ratio


def case_cells(c):
    n = f"1e{len(str(c['n'])) - 1}"
    return [c["kind"], n, c["order"], str(c["cols"])]


HEAD = ["edges", "n", "queries", "cols"]


def build_table(build, cases, times):
    lines = [HEAD + ["search ns/query", "search / floor", "search / uniform", "numpy / search",
                     "interp1 / search"]]
    for c in cases:
        search = of(build, c, "search")
        ns = ratio_range(times, lambda t: search(t) * 1e9 / QUERIES)
        lines.append(case_cells(c) + [
            cell(ns),
            cell(ratio_range(times, quotient(search, of(build, c, "floor")))),
            cell(ratio_range(times, quotient(search, of(build, c, "uniform")))),
            cell(ratio_range(times, quotient(of("numpy", c, "numpy"), search)), 1, "x"),
            cell(ratio_range(times, quotient(of(build, c, "interp1"), search)), 1, "x"),
        ])
    return lines


# The rows of the summary table, which the README takes.
SUMMARY = [(kind, n, "random", 1) for kind in ("linspace", "jittered", "irregular")
           for n in (1000, 100000)] + [
    ("steps", 100000, "random", 1), ("falling", 100000, "random", 1),
    ("linspace", 100000, "sorted", 1), ("irregular", 100000, "sorted", 1),
    ("irregular", 10000000, "random", 1),
    ("jittered", 1000, "random", 8), ("irregular", 100000, "random", 8)]


def summary_table(builds, cases, times):
    """Per build the speed-up over the peer (numpy for 1 column, interp1 for
    8) and search / uniform; for each further build new / old."""
    names = [name for name, _ in builds]
    lines = [HEAD + [f"{b}: faster than peer" for b in names] +
             [f"{b}: search / uniform" for b in names] +
             [f"search: {b} / {names[0]}" for b in names[1:]]]
    chosen = {(c["kind"], c["n"], c["order"], c["cols"]): c for c in cases}
    for key in SUMMARY:
        c = chosen.get(key)
        if c is None:
            continue
        peer = "numpy" if c["cols"] == 1 else "interp1"
        cells = case_cells(c)
        for b in names:
            over = of("numpy", c, "numpy") if peer == "numpy" else of(b, c, "interp1")
            cells.append(cell(ratio_range(times, quotient(over, of(b, c, "search"))), 1,
                              f"x {peer}"))
        for b in names:
            search_over_uniform = quotient(of(b, c, "search"), of(b, c, "uniform"))
            cells.append(cell(ratio_range(times, search_over_uniform)))
        for b in names[1:]:
            cells.append(cell(ratio_range(times, quotient(of(b, c, "search"),
                                                          of(names[0], c, "search")))))
        lines.append(cells)
    return lines


def comparison_table(old, new, cases, times):
    lines = [HEAD + [f"search: {new} / {old}", f"uniform: {new} / {old}"]]
    for c in cases:
        lines.append(case_cells(c) + [
            cell(ratio_range(times, quotient(of(new, c, "search"), of(old, c, "search")))),
            cell(ratio_range(times, quotient(of(new, c, "uniform"), of(old, c, "uniform")))),
        ])
    return lines


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--numpy-child":
        numpy_child(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]))
        return
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("builds", nargs="+", metavar="NAME=BUILD")
    ap.add_argument("--out", default="build/bench-workloads",
                    help="folder for the data and the table")
    ap.add_argument("--quick", action="store_true",
                    help="n = 1e3 and 1e5, three edge kinds, random queries")
    ap.add_argument("--repeats", type=int, default=3)
    ap.add_argument("--rounds", type=int, help="rounds per repeat (default 4, quick 3)")
    args = ap.parse_args()
    builds = []
    for given in args.builds:
        name, sep, path = given.partition("=")
        if not sep or not name or not path or name == "numpy":
            sys.exit(f"workloads.py: give each build as NAME=FOLDER, not {given!r}")
        builds.append((name, os.path.abspath(path)))
    plan = dict(QUICK if args.quick else FULL)
    if args.rounds:
        plan["rounds"] = args.rounds
    data = os.path.abspath(args.out)
    os.makedirs(data, exist_ok=True)
    cases = make_cases(data, plan, np.random.default_rng(20261225))
    times = measure(builds, data, cases, plan, args.repeats)

    pin = os.sched_getaffinity(0)
    text = [f"Workloads, {datetime.date.today().isoformat()}, {processor()}",
            f"Octave {octave_version()}, numpy {np.__version__}; "
            f"processes on CPU {','.join(map(str, sorted(pin)))}",
            f"m = {QUERIES:.0e} queries; {args.repeats} repeats of {plan['rounds']} rounds; "
            f"per process the median of {plan['calls']} calls (3 of 0.1 s or more; "
            f"numpy {NUMPY_CALLS}, 1 of a second; interp1 1); each cell: the lowest-highest "
            "of the repeats' medians of per-round ratios", ""]
    for name, path in builds:
        commit = source_commit(path)
        text += [f"### {name} ({path}{', commit ' + commit if commit else ''})", ""]
        text += table_lines(build_table(name, cases, times)) + [""]
    for name, _ in builds[1:]:
        text += [f"### {name} against {builds[0][0]}", ""]
        text += table_lines(comparison_table(builds[0][0], name, cases, times)) + [""]
    text += ["### Summary", ""] + table_lines(summary_table(builds, cases, times)) + [""]
    report = "\n".join(text)
    print(report)
    with open(os.path.join(data, "table.md"), "w") as f:
        f.write(report + "\n")


if __name__ == "__main__":
    main()
