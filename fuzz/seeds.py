#!/usr/bin/python3
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause

"""Writes the hand-made seeds of fuzz/corpus/ in the harnesses' byte format
(fuzz_call.hpp): one valid call of each kind and one call for each refusal.
The fuzzers grow their own corpora from these; reproducers of faults found
are kept beside them under names of their own.

    fuzz/seeds.py            # rewrites fuzz/corpus/<gateway>/seed-*
"""
import os
import struct

DOUBLE, INT32, SINGLE, CHAR, COMPLEX = 0, 4, 5, 6, 7
RAW, RISING, FALLING, GRID = 0, 1, 2, 3
# Extents of 2^31 and 2^32 + 1; an array with one holds 8 elements.
HUGE_2_31, HUGE_2_32_PLUS_1 = 240, 243
PLACEMENT = {0: 0, 4: 1, 8: 2}


def double(v):
    """One element: a quarter-step value in -17..16.75, a special, or raw bytes."""
    specials = {"nan": 0, "inf": 2, "-inf": 3, "-0": 5, "max": 6, "2^31": 14}
    if isinstance(v, str):
        return bytes([specials[v]])
    if v * 4 == int(v * 4) and -17 <= v <= 16.75:
        return bytes([92 + int(v * 4)])
    return bytes([200]) + struct.pack("<d", v)


def int32(v):
    return bytes([64 + v])


def array(cls, dims, values=(), placement=0, mode=RAW, text=None):
    assert all(0 <= d < 6 or d >= 240 for d in dims), "small extents are 0..5"
    if cls == CHAR:
        mode = 3  # raw characters; the blank and the letters all pass unchanged
    b = bytes([cls, len(dims)]) + bytes(dims) + bytes([PLACEMENT[placement], mode])
    if cls == INT32:
        b += b"".join(int32(v) for v in values)
    elif cls == CHAR:
        b += (text or "").encode()
    else:
        b += b"".join(double(v) for v in values)
    return b


def call(*inputs, result_placement=0):
    return bytes([len(inputs)]) + b"".join(inputs) + bytes([PLACEMENT[result_placement]])


def row(*values, placement=0):
    return array(DOUBLE, [1, len(values)], values, placement)


def column(*values, placement=0):
    return array(DOUBLE, [len(values), 1], values, placement)


COLBLEND = {
    # valid calls
    "2d-uniform-grid": call(row(0, 1, 2, 3),
                            array(DOUBLE, [4, 3], [11, 14, 19, 26, 21, 24, 29, 36, 31, 34, 39, 46]),
                            row(-0.5, 1.25, 3.5), array(INT32, [1, 1], [1])),
    "3d-search-falling": call(array(DOUBLE, [4, 1], [3, 1, 1, 1], mode=FALLING),
                              array(DOUBLE, [4, 2, 2], range(-8, 8)),
                              column("nan", "inf", "-inf", "-0", 2.5, placement=8),
                              array(INT32, [1, 1], [0]), result_placement=8),
    "no-queries": call(row(0, 1), column(1, 2), array(DOUBLE, [0, 0])),
    "no-columns": call(row(0, 1, 2), array(DOUBLE, [3, 0]), row(0.5, 7)),
    "placement-4": call(row(0, 0.5, 1, placement=4), array(DOUBLE, [3, 2], range(6), placement=4),
                        row(0.25, -3, 9, 1, placement=4), array(INT32, [1, 1], [1]), result_placement=4),
    "fifth-input": call(row(0, 1), column(1, 2), row(0.5), array(INT32, [1, 1], [1]),
                        array(CHAR, [1, 4], text="equi")),
    # refusals
    "nargin": call(row(0, 1), column(1, 2)),
    "input-type": call(array(COMPLEX, [1, 2], [0, 1]), column(1, 2), row(0.5)),
    "edge-shape": call(row(0), column(1), row(0.5)),
    "table-shape": call(row(0, 1), array(DOUBLE, [2, 1, 1, 2], [1, 2, 3, 4]), row(0.5)),
    "query-shape": call(row(0, 1), column(1, 2), array(DOUBLE, [2, 2], [0, 1, 2, 3])),
    "method-type": call(row(0, 1), column(1, 2), row(0.5), row(1)),
    "method-text": call(row(0, 1), column(1, 2), row(0.5), array(CHAR, [1, 4], text="equi")),
    "too-large": call(row(0, 1), column(1, 2), array(DOUBLE, [1, HUGE_2_31], [0.5] * 8)),
    "too-large-low-bits-1": call(row(0, 1), array(DOUBLE, [2, HUGE_2_32_PLUS_1], [1, 2] * 4), row(0.5)),
    "monotonicity": call(row(0, 1, 0.5, 2), column(1, 2, 3, 4), row(0.5), array(INT32, [1, 1], [1])),
}

VECBLEND = {
    # valid calls
    "equi": call(row(0, 1, 3, 7), row(10, 20, 45, 30), row(2.0), array(CHAR, [1, 4], text="equi")),
    "equi-blanks": call(row(0, 1, 2, 3), column(1, 2, 4, 8), row(-1, 0.5, 2.5, "nan", "inf"),
                        array(CHAR, [1, 5], text="equi ")),
    "search": call(row(0, 1, 3, 7), row(10, 20, 45, 30), column(2.0, 0.5, -1.0)),
    "capitals": call(row(0, 1, 2), row(1, 2, 3), row(1.5), array(CHAR, [1, 4], text="EQUI")),
    "query-matrix": call(array(DOUBLE, [1, 3], [0, 1], mode=GRID), row(1, 4, 9),
                         array(DOUBLE, [3, 4], [i * 0.25 for i in range(12)], placement=8),
                         array(CHAR, [1, 4], text="equi")),
    "query-3d": call(row(2, 1, 0), row(1, 4, 9), array(DOUBLE, [2, 2, 2], range(8), placement=4)),
    "no-queries": call(row(0, 1), row(1, 2), array(DOUBLE, [0, 0]), array(CHAR, [1, 4], text="equi")),
    "five-inputs": call(row(0, 1), row(1, 2), row(0.5), array(CHAR, [1, 4], text="equi"), row(1)),
    # refusals
    "nargin": call(row(0, 1), row(1, 2)),
    "input-type": call(row(0, 1), array(SINGLE, [1, 2], [1, 2]), row(0.5)),
    "edge-shape": call(array(DOUBLE, [2, 2], [0, 1, 2, 3]), row(1, 2, 3, 4), row(0.5)),
    "value-count": call(row(0, 1, 2), row(1, 2), row(0.5)),
    "value-shape": call(row(0, 1, 2), array(DOUBLE, [3, 2], range(6)), row(0.5)),
    "method-type": call(row(0, 1), row(1, 2), row(0.5), array(INT32, [1, 1], [1])),
    "too-large": call(row(0, 1), row(1, 2), array(DOUBLE, [HUGE_2_32_PLUS_1, 1], [0.5] * 8)),
    "monotonicity": call(row(1, 1, 2), row(1, 2, 3), row(0.5), array(CHAR, [1, 4], text="equi")),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for gateway, seeds in (("colblend", COLBLEND), ("vecblend", VECBLEND)):
        folder = os.path.join(here, "corpus", gateway)
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            if name.startswith("seed-"):
                os.remove(os.path.join(folder, name))
        for name, data in seeds.items():
            with open(os.path.join(folder, "seed-" + name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
