#!/usr/bin/env python3
"""Checks zarn's distance analysis against an independent neighbour search.

Usage: distance_oracle.py KADRO ZARN SOURCE_DIR

For each structure below, the converter turns a CIF file of tests/data/cif into a ".zarn"
file, and zarn analyses it with one layer of cells (two passes, origin atoms of the origin
cell, cell indices shown). The oracle reads the same ".zarn" file, builds the periodic
crystal with python3-ase, finds every neighbour of every cell atom with ase's
neighbor_list, and compares with the ".ana" files:
  - each origin atom's partners (model cell index, atom number, distance) in model index
    order, distances within DIST_TOL;
  - with bond valences, each origin atom's valence sum exp((R0 - d) / 0.37) from numpy,
    each type's average valence sum, and the R records of every parameter, both ways;
  - the coordination table per type (counts and fractions) and the average coordination
    number.
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from ase import Atoms
from ase.neighborlist import neighbor_list

from converted_structure import convert, read_zarn, run_all

DIST_TOL = 2e-4    # Angstrom: single-precision positions, G14.7 output
VALENCE_TOL = 3e-4  # F7.4 output of single-precision sums
MARGIN = 1e-3      # no distance may lie this close to an end of a range
LAYERS = 1
COMPARED = [0]     # partners compared, for the closing line

# Bond-valence parameters R0 (Angstrom) for cation-oxygen bonds, from Brese & O'Keeffe,
# Acta Cryst. B 47 (1991) 192.
R0 = {("Mg", "O"): 1.693, ("Si", "O"): 1.624, ("Al", "O"): 1.651}

# name, kadro replies after the name (setting, tolerance, ordering list, ATOMS, URMS),
# passes: (range reply as centre-free "a b" with a < b, bond valences?).
CASES = [
    ("forsterite", "1\n\n\n0\n0\n", [("1.0 2.4", True), ("0.5 3.6", False)]),
    ("spinel", "2\n\n\n0\n0\n", [("1.0 2.4", True), ("0.5 3.6", False)]),
]


def fail(msg):
    print("FAIL: " + msg)
    return 1


def r0_lines(symbols):
    """The "i j Rij" replies for every pair of types with a known parameter."""
    out = []
    for i, si in symbols.items():
        for j, sj in symbols.items():
            if i < j and ((si, sj) in R0 or (sj, si) in R0):
                out.append((i, j, R0.get((si, sj), R0.get((sj, si)))))
    return out


def parse_ana(path):
    """Per origin atom number: partners [(cell, j, d, v)] and the neighbour-line values;
    per type: coordination lines, average CN and average valence; the R records."""
    origins, order = {}, []
    coordination, average_cn, average_v, records = {}, {}, {}, []
    current = None
    atom = re.compile(r" Atom\s*(\d+)\(type\s*(\d+) cell\s*(\d+)\) to atom\s*(\d+)"
                      r"\(type\s*(\d+) cell\s*(\d+)\) =\s*(\S+)\s*(?:\[v=\s*(\S+)\])?$")
    with open(path) as f:
        for line in f.read().split("\n"):
            m = atom.match(line)
            if m:
                i = int(m.group(1))
                if i not in origins:
                    origins[i] = {"partners": [], "m": None, "sum": None}
                    order.append(i)
                v = float(m.group(8)) if m.group(8) else None
                origins[i]["partners"].append(
                    (int(m.group(6)), int(m.group(4)), float(m.group(7)), v))
                current = i
                continue
            m = re.match(r" Number of neighbours = (\d+)(?:\s+Valence sum =\s*(\S+))?", line)
            if m and current is not None:
                origins[current]["m"] = int(m.group(1))
                origins[current]["sum"] = float(m.group(2)) if m.group(2) else None
                continue
            m = re.match(r" For atom type (\d+)\.\.\.$", line)
            if m:
                t = int(m.group(1))
                coordination[t] = {}
                continue
            m = re.match(r" Number and fraction of atoms with (\d+) neighbours is\s*(\d+) and (\S+)$",
                         line)
            if m:
                coordination[t][int(m.group(1))] = (int(m.group(2)), float(m.group(3)))
                continue
            m = re.match(r" Average coordination number =\s*(\S+)", line)
            if m:
                average_cn[t] = float(m.group(1))
                continue
            m = re.match(r" Average valence sum for type (\d+) is\s*(\S+)$", line)
            if m:
                average_v[int(m.group(1))] = float(m.group(2))
                continue
            m = re.match(r" R(\d+) = (\S+)$", line)
            if m:
                records.append((m.group(1), float(m.group(2))))
    return origins, order, coordination, average_cn, average_v, records


def check_pass(name, ana, cell, frac, types, symbols, lower, upper, params):
    natoms = len(types)
    f = 2 * LAYERS + 1
    origin_cell = f ** 3 // 2 + 1
    crystal = Atoms(numbers=[1] * natoms, cell=cell, scaled_positions=frac, pbc=True)
    ii, jj, dd, ss = neighbor_list("ijdS", crystal, upper + MARGIN)
    r0 = {}
    for i, j, r in params:
        r0[(i, j)] = r0[(j, i)] = r
    origins, order, coordination, average_cn, average_v, records = parse_ana(ana)
    bad = 0
    if order != list(range(1, natoms + 1)):
        # Origin atoms without partners have no distance lines; every cell atom here has some.
        return fail("%s: origin atoms %s, expected 1..%d" % (ana, order, natoms))
    counts = {t: {} for t in symbols}
    valence_total = {t: 0.0 for t in symbols}
    for i in range(natoms):
        sel = (ii == i)
        want = []
        for j, d, s in zip(jj[sel], dd[sel], ss[sel]):
            if abs(d - lower) < MARGIN or abs(d - upper) < MARGIN:
                return fail("%s: distance %.5f of atom %d lies at an end of the range"
                            % (name, d, i + 1))
            if not lower < d < upper:
                continue
            t, u, v = (LAYERS + 1 + int(k) for k in s)
            assert all(1 <= k <= f for k in (t, u, v)), "range beyond the model"
            cell_index = ((t - 1) * f + (u - 1)) * f + v
            want.append(((cell_index - 1) * natoms + j + 1, cell_index, j + 1, d))
        want.sort()
        got = origins[i + 1]["partners"]
        COMPARED[0] += len(want)
        if [(c, j) for c, j, _, _ in got] != [(c, j) for _, c, j, _ in want]:
            print("FAIL: %s atom %d partners (cell, atom):\n  zarn   %s\n  oracle %s" % (
                ana, i + 1, [(c, j) for c, j, _, _ in got], [(c, j) for _, c, j, _ in want]))
            bad += 1
            continue
        for (c, j, d, v), (_, _, _, dw) in zip(got, want):
            if abs(d - dw) > DIST_TOL:
                print("FAIL: %s atom %d to %d in cell %d: %.6f, oracle %.6f" % (ana, i + 1, j, c, d, dw))
                bad += 1
        m = len(want)
        if origins[i + 1]["m"] != m:
            print("FAIL: %s atom %d: %s neighbours, oracle %d" % (ana, i + 1, origins[i + 1]["m"], m))
            bad += 1
        ti = int(types[i])
        counts[ti][m] = counts[ti].get(m, 0) + 1
        if params:
            s = sum(np.exp((r0.get((ti, int(types[j - 1])), 0.0) - dw) / 0.37)
                    if r0.get((ti, int(types[j - 1])), 0.0) > 0 else 0.0
                    for _, _, j, dw in want)
            valence_total[ti] += s
            if abs(origins[i + 1]["sum"] - s) > VALENCE_TOL:
                print("FAIL: %s atom %d valence sum %.4f, oracle %.5f"
                      % (ana, i + 1, origins[i + 1]["sum"], s))
                bad += 1
    for t in symbols:
        n = int(np.sum(types == t))
        want = {k: (c, c / n) for k, c in counts[t].items()}
        got = coordination.get(t, {})
        if sorted(got) != sorted(want) or any(got[k][0] != want[k][0] or
                                              abs(got[k][1] - want[k][1]) > 1e-6 for k in want):
            print("FAIL: %s type %d coordination %s, oracle %s" % (ana, t, got, want))
            bad += 1
        cn = sum(k * c for k, c in counts[t].items()) / n
        if abs(average_cn.get(t, -1) - cn) > 1e-4 * max(1.0, cn):
            print("FAIL: %s type %d average CN %s, oracle %.6f" % (ana, t, average_cn.get(t), cn))
            bad += 1
        if params and abs(average_v.get(t, -1) - valence_total[t] / n) > VALENCE_TOL:
            print("FAIL: %s type %d average valence %s, oracle %.5f"
                  % (ana, t, average_v.get(t), valence_total[t] / n))
            bad += 1
    want_records = sorted([("%d%d" % (i, j), round(r, 3)) for (i, j), r in r0.items()])
    if sorted(records) != want_records:
        print("FAIL: %s R records %s, oracle %s" % (ana, records, want_records))
        bad += 1
    return bad


def run_case(kadro, zarn, src, name, kadro_tail, passes):
    with tempfile.TemporaryDirectory(prefix="kz_distances_") as tmp:
        zarn_file = convert(kadro, src, tmp, name, kadro_tail)
        if zarn_file is None:
            return 1
        cell, frac, types, symbols = read_zarn(zarn_file)
        params = r0_lines(symbols)
        replies = "%s\n\n%d\n2\n1\n2\n" % (name, LAYERS)
        for k, (rng, valences) in enumerate(passes):
            replies += rng + "\n"
            if k == 0:
                replies += "1\n2\n"        # origin cell, cell indices shown
            replies += "1\n"               # every atom of the origin cell
            if valences:
                replies += "2\n" + "".join("%d %d %.3f\n" % p for p in params) + "\n"
            else:
                replies += "1\n"
            replies += "2\n" if k + 1 < len(passes) else "1\n"
        replies += "1\n1\n"
        r = subprocess.run([zarn], input=replies.encode(), cwd=tmp, capture_output=True,
                           timeout=120)
        if r.returncode != 0:
            return fail("%s: zarn status %d\n%s" % (name, r.returncode, r.stderr.decode()))
        bad = 0
        for k, (rng, valences) in enumerate(passes):
            lower, upper = (float(v) for v in rng.split())
            bad += check_pass(name, os.path.join(tmp, "%s.ana%d" % (name, k + 1)), cell, frac,
                              types, symbols, lower, upper, params if valences else [])
        return bad


def main():
    return run_all(run_case, CASES, lambda: "distance oracle: %d structures agree, %d partner"
                   " distances compared" % (len(CASES), COMPARED[0]))


if __name__ == "__main__":
    sys.exit(main())
