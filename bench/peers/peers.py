#!/usr/bin/python3
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause

"""Peer comparison: the same data, in one run, through our modules (called
from Octave through the native binding's .oct files and the MEX binding's
.mex files when they are built, and through the substitute host),
Octave's interp1(..., "linear", "extrap"), numpy.interp and
scipy.interpolate.interp1d(..., fill_value="extrapolate").

Prints a table of nanoseconds per query and of our speed-up over each peer,
and writes a PNG plot of ns per query against n.

    peers.py --build build --out build/bench-peers [--oct-dir DIR] [--mex-dir DIR]

Queries lie inside the edges (numpy.interp has no extrapolation), in random
order; edges are unequally spaced, so every system locates by search.
"""

import argparse
import datetime
import os
import platform
import subprocess
import sys
import time

import numpy as np
from scipy.interpolate import interp1d

EDGE_COUNTS = (16, 1000, 100000)
QUERY_COUNTS = (10, 1000000)
COLUMN_COUNTS = (1, 8)


def case_name(n, m, cols):
    return f"n{n}_m{m}_c{cols}"


def make_data(out, n, m, cols, rng):
    x = np.cumsum(rng.uniform(0.5, 1.5, n))
    y = rng.uniform(-1.0, 1.0, (n, cols))
    xi = rng.uniform(x[0], x[-1], m)
    name = case_name(n, m, cols)
    x.tofile(os.path.join(out, name + ".x.bin"))
    np.asfortranarray(y).T.copy().tofile(os.path.join(out, name + ".y.bin"))  # column by column
    xi.tofile(os.path.join(out, name + ".xi.bin"))
    return x, y, xi


def ns_per_query(call, m, budget=0.3):
    """Median over at least 5 batches, each of at least 2 ms."""
    call()
    t = time.perf_counter()
    call()
    once = max(time.perf_counter() - t, 1e-7)
    per_batch = max(1, int(np.ceil(2e-3 / once)))
    batches = max(5, min(200, int(np.ceil(budget / (once * per_batch)))))
    times = []
    for _ in range(batches):
        t = time.perf_counter()
        for _ in range(per_batch):
            call()
        times.append((time.perf_counter() - t) / per_batch)
    return float(np.median(times)) * 1e9 / m


def processor():
    model, family, number, mhz = "unknown", "?", "?", "?"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                key, _, value = line.partition(":")
                key, value = key.strip(), value.strip()
                if key == "model name":
                    model = value
                elif key == "cpu family":
                    family = value
                elif key == "model":
                    number = value
                elif key == "cpu MHz":
                    mhz = value
    except OSError:
        pass
    return f"{model} (family {family}, model {number}, {float(mhz):.0f} MHz, {os.cpu_count()} logical CPUs)" \
        if mhz != "?" else model


def run_octave(data_dir, oct_dir, mex_dir, results):
    script_dir = os.path.dirname(os.path.abspath(__file__))
    expr = (f"addpath('{script_dir}'); "
            f"peers_octave('{data_dir}', '{oct_dir or ''}', '{mex_dir or ''}', '{results}');")
    subprocess.run(["octave", "--no-gui", "--norc", "--quiet", "--eval", expr], check=True,
                   stdout=sys.stderr)
    return read_results(results)


def read_results(path):
    """The lines "<case> <contender> <figure>" of an Octave results file, as
    {(case, contender): figure}."""
    figures = {}
    with open(path) as f:
        for line in f:
            case, contender, figure = line.split()
            figures[(case, contender)] = float(figure)
    return figures


def run_host(build, data_dir, module, name, cols, method=0):
    so = os.path.join(build, "modules", module + ".so")
    if not os.path.exists(so):
        return None
    args = [os.path.join(build, "bench", "peer_calls"), so] + \
        [os.path.join(data_dir, f"{name}.{part}.bin") for part in ("x", "y", "xi")] + \
        [str(cols), str(method)]
    return float(subprocess.run(args, check=True, capture_output=True, text=True).stdout)


SYSTEMS = [
    ("octave_native_colblend", "colblend in Octave, .oct"),
    ("octave_native_vecblend", "vecblend in Octave, .oct"),
    ("octave_colblend", "colblend in Octave, .mex"),
    ("octave_vecblend", "vecblend in Octave, .mex"),
    ("host_colblend", "colblend, substitute host"),
    ("host_vecblend", "vecblend, substitute host"),
    ("octave_interp1", "Octave interp1"),
    ("numpy", "numpy.interp"),
    ("scipy", "scipy interp1d"),
]
# One colour and marker per system in every panel; ours solid, peers dashed.
STYLES = {
    "octave_native_colblend": ("tab:olive", "-D"),
    "octave_native_vecblend": ("tab:brown", "-D"),
    "octave_colblend": ("tab:blue", "-o"),
    "octave_vecblend": ("tab:cyan", "-o"),
    "host_colblend": ("tab:purple", ":o"),
    "host_vecblend": ("tab:pink", ":o"),
    "octave_interp1": ("tab:orange", "--s"),
    "numpy": ("tab:green", "--s"),
    "scipy": ("tab:red", "--s"),
}
PEERS = ("octave_interp1", "numpy", "scipy")


def ours(row, cols):
    """Our best measure for a case: in Octave through the native binding,
    else the MEX binding, when they are built, else through the substitute
    host; vecblend for one column."""
    order = ["octave_native_vecblend", "octave_native_colblend"] if cols == 1 else ["octave_native_colblend"]
    order += ["octave_vecblend", "octave_colblend"] if cols == 1 else ["octave_colblend"]
    order += ["host_vecblend", "host_colblend"] if cols == 1 else ["host_colblend"]
    for system in order:
        if row.get(system) is not None:
            return system, row[system]
    return None, None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--out", default="build/bench-peers")
    ap.add_argument("--oct-dir", default="", help="folder with colblend/vecblend .oct for Octave")
    ap.add_argument("--mex-dir", default="", help="folder with colblend/vecblend .mex for Octave")
    ap.add_argument("--plot", default=None, help="PNG path (default OUT/peers.png)")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    mex_dir = os.path.abspath(args.mex_dir) if args.mex_dir else ""
    oct_dir = os.path.abspath(args.oct_dir) if args.oct_dir else ""
    plot_path = os.path.abspath(args.plot or os.path.join(out, "peers.png"))

    rng = np.random.default_rng(20240611)
    cases = []
    data = {}
    for cols in COLUMN_COUNTS:
        for m in QUERY_COUNTS:
            for n in EDGE_COUNTS:
                cases.append((n, m, cols))
                data[(n, m, cols)] = make_data(out, n, m, cols, rng)
    with open(os.path.join(out, "cases.txt"), "w") as f:
        for n, m, cols in cases:
            f.write(f"{case_name(n, m, cols)} {n} {cols}\n")

    results = {c: {} for c in cases}
    print("timing Octave ...", file=sys.stderr)
    octave = run_octave(out, oct_dir, mex_dir, os.path.join(out, "octave_results.txt"))
    for c in cases:
        for system in ("octave_interp1", "octave_native_colblend", "octave_native_vecblend",
                       "octave_colblend", "octave_vecblend"):
            if (case_name(*c), system) in octave:
                results[c][system] = octave[(case_name(*c), system)]

    print("timing numpy, scipy and the substitute host ...", file=sys.stderr)
    for c in cases:
        n, m, cols = c
        x, y, xi = data[c]
        name = case_name(*c)
        results[c]["host_colblend"] = run_host(build, out, "colblend", name, cols)
        if cols == 1:
            results[c]["host_vecblend"] = run_host(build, out, "vecblend", name, cols)
            y1 = np.ascontiguousarray(y[:, 0])
            results[c]["numpy"] = ns_per_query(lambda: np.interp(xi, x, y1), m)
        yy = y[:, 0] if cols == 1 else y
        results[c]["scipy"] = ns_per_query(
            lambda: interp1d(x, yy, kind="linear", axis=0, fill_value="extrapolate")(xi), m)

    present = [s for s in SYSTEMS if any(results[c].get(s[0]) is not None for c in cases)]
    stamp = datetime.date.today().isoformat()
    cpu = processor()
    print(f"\nPeer comparison, {stamp}, {cpu}")
    print(f"Octave {octave_version()}, numpy {np.__version__}, "
          f"scipy {__import__('scipy').__version__}, Python {platform.python_version()}")
    print("ns per query (median); queries random, inside the edges; search method\n")
    header = ["n", "m", "cols"] + [label for _, label in present]
    lines = [header]
    for c in cases:
        row = results[c]
        lines.append([str(c[0]), str(c[1]), str(c[2])] +
                     [f"{row[s]:.2f}" if row.get(s) is not None else "-" for s, _ in present])
    print_table(lines)

    print("\nOur speed-up over each peer (ours = in Octave through the .oct when built, else the .mex, "
          "else substitute host; vecblend for one column when built)\n")
    lines = [["n", "m", "cols", "ours"] + [label for s, label in SYSTEMS if s in PEERS]]
    for c in cases:
        row = results[c]
        system, mine = ours(row, c[2])
        cells = [str(c[0]), str(c[1]), str(c[2]), system or "-"]
        for s in PEERS:
            peer = row.get(s)
            cells.append(f"{peer / mine:.1f}x" if peer is not None and mine else "-")
        lines.append(cells)
    print_table(lines)

    plot(results, cases, present, plot_path, f"{stamp}, {cpu}")
    print(f"\nplot: {plot_path}")


def octave_version():
    try:
        r = subprocess.run(["octave", "--version"], capture_output=True, text=True)
        return r.stdout.split("\n")[0].split()[-1]
    except OSError:
        return "?"


def table_lines(lines):
    """A markdown table of rows of cells, the first row its head."""
    widths = [max(len(line[i]) for line in lines) for i in range(len(lines[0]))]
    out = []
    for k, line in enumerate(lines):
        out.append("| " + " | ".join(cell.rjust(w) for cell, w in zip(line, widths)) + " |")
        if k == 0:
            out.append("|" + "|".join("-" * (w + 1) + ":" for w in widths) + "|")
    return out


def print_table(lines):
    print("\n".join(table_lines(lines)))


def plot(results, cases, present, path, subtitle):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    panels = [(1000000, 1, "m = 1e6 queries, 1 column"),
              (1000000, 8, "m = 1e6 queries, 8 columns"),
              (10, 1, "m = 10 queries (small call), 1 column")]
    fig, axes = plt.subplots(1, len(panels), figsize=(16, 5.2), sharey=False)
    for ax, (m, cols, title) in zip(axes, panels):
        for system, label in present:
            pts = [(n, results[(n, m, cols)].get(system)) for n in EDGE_COUNTS
                   if (n, m, cols) in results]
            pts = [(n, v) for n, v in pts if v is not None]
            if pts:
                colour, style = STYLES[system]
                ax.plot([p[0] for p in pts], [p[1] for p in pts], style, color=colour,
                        label=label)
        ax.set_xscale("log")
        ax.set_yscale("log")
        ax.set_xlabel("n (edges)")
        ax.set_ylabel("ns per query")
        ax.set_title(title)
        ax.grid(True, which="both", alpha=0.3)
    handles = {}
    for ax in axes:
        for h, label in zip(*ax.get_legend_handles_labels()):
            handles.setdefault(label, h)
    axes[0].legend(handles.values(), handles.keys(), fontsize=8)
    fig.suptitle("Linear interpolation with extrapolation, ns per query (lower is better)\n" +
                 subtitle, fontsize=10)
    fig.tight_layout()
    fig.savefig(path, dpi=110)


if __name__ == "__main__":
    main()
