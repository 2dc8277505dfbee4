#!/usr/bin/env python3
"""Checks the analysis program's 3-by-3 solver against numpy.linalg.solve.

Usage: solve3_numpy.py SOLVE3_DRIVER

Random cells (lattice parameters a, b, c in 2..30 Angstrom and angles that make a cell of
reasonable shape) are put into Cartesian form, turned by a random rotation so that every
matrix element is in use and the pivoting matters, and solved for random Cartesian
positions, as the structure-file reader does when it turns Cartesian positions into
fractional coordinates. The inputs are single-precision values; numpy solves the same
values in double precision. Each single-precision solution must lie within
64 * eps(float32) * cond(M) of numpy's, relative to the size of the solution.
"""
import subprocess
import sys

import numpy as np

CASES = 400
SEED = 20240612


def cell_matrix(rng):
    """Columns A, B, C of a random cell in the standard Cartesian setting."""
    while True:
        a, b, c = rng.uniform(2.0, 30.0, 3)
        al, be, ga = np.radians(rng.uniform(50.0, 130.0, 3))
        cos_al, cos_be, cos_ga = np.cos([al, be, ga])
        vol2 = 1 - cos_al**2 - cos_be**2 - cos_ga**2 + 2 * cos_al * cos_be * cos_ga
        if vol2 > 0.05:
            break
    sin_ga = np.sin(ga)
    cx = c * cos_be
    cy = c * (cos_al - cos_be * cos_ga) / sin_ga
    cz = np.sqrt(c * c - cx * cx - cy * cy)
    return np.array([[a, b * cos_ga, cx], [0.0, b * sin_ga, cy], [0.0, 0.0, cz]])


def rotation(rng):
    q, r = np.linalg.qr(rng.normal(size=(3, 3)))
    return q * np.sign(np.diag(r))


def main():
    driver = sys.argv[1]
    rng = np.random.default_rng(SEED)
    mats, rhs, lines = [], [], []
    for k in range(CASES):
        m = cell_matrix(rng)
        if k % 4 != 0:  # one case in four keeps the standard (triangular) setting
            m = rotation(rng) @ m
        m = m.astype(np.float32)
        frac = rng.uniform(-1.0, 2.0, 3)
        b = (m.astype(np.float64) @ frac).astype(np.float32)
        mats.append(m)
        rhs.append(b)
        # Column by column, each float written with enough digits to read back exactly.
        values = list(m.flatten(order="F")) + list(b)
        lines.append(" ".join(repr(float(v)) for v in values))
    run = subprocess.run([driver], input="\n".join(lines) + "\n", capture_output=True,
                         text=True, timeout=60, check=False)
    if run.returncode != 0:
        print(f"driver failed with status {run.returncode}: {run.stderr}")
        return 1
    got = [np.array([float(v) for v in ln.split()]) for ln in run.stdout.splitlines()]
    if len(got) != CASES:
        print(f"expected {CASES} solutions, got {len(got)}")
        return 1
    eps = float(np.finfo(np.float32).eps)
    failures = 0
    worst = 0.0
    for k, (m, b, x) in enumerate(zip(mats, rhs, got)):
        md = m.astype(np.float64)
        ref = np.linalg.solve(md, b.astype(np.float64))
        cond = np.linalg.cond(md)
        err = np.linalg.norm(x - ref) / np.linalg.norm(ref)
        bound = 64 * eps * cond
        worst = max(worst, err / bound)
        if not err <= bound:
            failures += 1
            if failures <= 5:
                print(f"case {k}: x={x} numpy={ref} relative error {err:.3g} > {bound:.3g}")
    print(f"solve3 against numpy: {CASES} cases, worst error {worst:.3f} of the bound")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
