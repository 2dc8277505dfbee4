#!/usr/bin/env python3
"""Checks zarn's bond angles and polyhedral distortion against an independent computation.

Usage: angles_oracle.py KADRO ZARN SOURCE_DIR

For each structure below, the converter turns a CIF file of tests/data/cif into a ".zarn"
file, and zarn runs the bond-angle analysis and then the polyhedral analysis (first on the
bond-angle lists, then on a second range) with one layer of cells. The oracle reads the
same ".zarn" file, builds the cell with python3-ase's cell matrix, finds the neighbours of
every cell atom in numpy (double precision, 27 cells) and compares:
  - in the ".ban" file: each origin atom's neighbour count, every bond angle A-B-C (atom
    numbers and angle, in zarn's pair order), the mean and sample standard deviation;
  - in the ".PAN" files: the atoms with N neighbours in index order and their items:
    mean angle (octahedra without their trans pairs), angle variance about the regular
    angle, mean bond length, bond-length variances about the ideal length and the mean,
    quadratic elongation, mean corner-corner distance and its estimate; on the console,
    the area or volume of every polyhedron. Octahedron volumes come from the eight faces
    found by their trans pairs, not from zarn's two methods, and zarn must not warn that
    those two disagree.
"""
import math
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from ase.geometry import cellpar_to_cell

from converted_structure import convert, read_zarn, run_all

LAYERS = 1
MARGIN = 1e-3      # Angstrom: no distance may lie this close to an end of a range
# Single-precision errors: model positions of up to about 30 Angstrom carry about 2e-6,
# so distances 3e-6 and angles 3e-4 degrees; a cosine's own rounding about 4e-7.
POS_ERR = 3e-6     # Angstrom
ANGLE_ERR = 3e-4   # degrees
COS_EPS = 4e-7
REL = 2e-5         # G13.6 / G14.7 output of single-precision values
REGULAR = {3: 120.0, 4: 109.47122, 6: 90.0}
COMPARED = {"angles": 0, "polyhedra": 0}

# name, kadro replies after the name (setting, tolerance, ordering list, ATOMS, URMS),
# bond-angle range, polyhedral passes [(range or None for the bond-angle lists, N)].
CASES = [
    # SiO4 tetrahedra and MgO6 octahedra (O has one Si and three Mg: a tetrahedron too)
    ("forsterite", "1\n\n\n0\n0\n", "1.5 2.3", [(None, 4), ("1.5 2.3", 6)]),
    # MgO4 tetrahedra and distorted AlO6 octahedra
    ("spinel", "2\n\n\n0\n0\n", "1.7 2.2", [(None, 6), ("1.7 2.2", 4)]),
    # CO3 triangles and CaO6 octahedra
    ("calcite", "1\n\n\n0\n0\n", "1.0 2.5", [(None, 3), ("1.0 2.5", 6)]),
]


def fail(msg):
    print("FAIL: " + msg)
    return 1


def cartesian(path):
    """Cartesian positions of the cell atoms (Angstrom), the cell matrix and the types."""
    cellpar, frac, types, _ = read_zarn(path)
    cell = cellpar_to_cell(cellpar)
    return frac @ cell, cell, [int(t) for t in types]


def neighbours(pos, cell, natoms, lower, upper, name):
    """Per cell atom: [(model index, cell atom number, position)] in model index order."""
    f = 2 * LAYERS + 1
    out = []
    for i in range(natoms):
        found = []
        for t in range(f):
            for u in range(f):
                for v in range(f):
                    shift = np.array([t, u, v]) - LAYERS
                    cell_index = (t * f + u) * f + v + 1
                    for j in range(natoms):
                        if j == i and not shift.any():
                            continue
                        p = pos[j] + shift @ cell
                        d = np.linalg.norm(p - pos[i])
                        if abs(d - lower) < MARGIN or abs(d - upper) < MARGIN:
                            raise ValueError("%s: distance %.5f of atom %d at an end of the range"
                                             % (name, d, i + 1))
                        if lower <= d <= upper:
                            found.append(((cell_index - 1) * natoms + j + 1, j + 1, p))
        found.sort(key=lambda x: x[0])
        out.append(found)
    return out


def angle(centre, a, c):
    u, v = a - centre, c - centre
    cos = np.dot(u, v) / (np.linalg.norm(u) * np.linalg.norm(v))
    return math.degrees(math.acos(max(-1.0, min(1.0, cos))))


def angle_tol(theta):
    """Degrees: the error of an arc cosine of a single-precision cosine, plus the print."""
    s = math.sin(math.radians(theta))
    rad = min(COS_EPS / s if s > 0 else math.inf, math.sqrt(2 * COS_EPS))
    return ANGLE_ERR + math.degrees(rad)


def close(got, want, rel=REL, absolute=1e-6):
    return abs(got - want) <= rel * abs(want) + absolute


def parse_ban(path):
    """Per central atom number: count, [(a, b, c, angle)], (mean, sd) or None."""
    blocks = {}
    current = None
    head = re.compile(r" Atom (\d+) \(type \d+\) has (\d+) neighbours with bond angles as follows:$")
    line_re = re.compile(r" Bond angle (\d+)-(\d+)-(\d+) +=\s*(\S+)\s+degrees")
    mean_re = re.compile(r" Mean bond angle =\s*(\S+)\s+standard deviation =\s*(\S+)")
    with open(path) as f:
        for line in f.read().split("\n"):
            m = head.match(line)
            if m:
                current = int(m.group(1))
                blocks[current] = [int(m.group(2)), [], None]
                continue
            m = re.match(r" Atom (\d+) (has no neighbours|only one neighbour)", line)
            if m:
                blocks[int(m.group(1))] = [0 if "no" in m.group(2) else 1, [], None]
                current = None
                continue
            m = line_re.match(line)
            if m and current is not None:
                blocks[current][1].append(tuple(int(m.group(k)) for k in (1, 2, 3)) +
                                          (float(m.group(4)),))
                continue
            m = mean_re.match(line)
            if m and current is not None:
                blocks[current][2] = (float(m.group(1)), float(m.group(2)))
    return blocks


def check_ban(name, path, pos, lists):
    blocks = parse_ban(path)
    bad = 0
    for i, found in enumerate(lists):
        nb = i + 1
        if nb not in blocks or blocks[nb][0] != len(found):
            bad += fail("%s atom %d: %s neighbours, oracle %d"
                        % (path, nb, blocks.get(nb, ["none"])[0], len(found)))
            continue
        want = []
        for j in range(len(found)):
            for k in range(j + 1, len(found)):
                want.append((found[j][1], nb, found[k][1],
                             angle(pos[i], found[j][2], found[k][2])))
        got = blocks[nb][1]
        if [g[:3] for g in got] != [w[:3] for w in want]:
            bad += fail("%s atom %d angles %s, oracle %s" % (path, nb, [g[:3] for g in got],
                                                             [w[:3] for w in want]))
            continue
        for g, w in zip(got, want):
            COMPARED["angles"] += 1
            if abs(g[3] - w[3]) > angle_tol(w[3]):
                bad += fail("%s angle %d-%d-%d: %.6f, oracle %.6f" % (path, *w[:3], g[3], w[3]))
        if len(want) >= 3:
            values = np.array([w[3] for w in want])
            mean, sd = values.mean(), values.std(ddof=1)
            tol = max(angle_tol(w[3]) for w in want)
            if blocks[nb][2] is None or abs(blocks[nb][2][0] - mean) > tol or \
                    abs(blocks[nb][2][1] - sd) > 3 * tol:
                bad += fail("%s atom %d mean, sd %s, oracle %.6f %.6f"
                            % (path, nb, blocks[nb][2], mean, sd))
    return bad


def octahedron_volume(corners):
    """The volume of a convex octahedron from its eight faces: a face is three corners of
    which no two are trans (each corner's trans partner is the one farthest from it)."""
    trans = {frozenset((a, int(np.argmax([np.linalg.norm(corners[a] - c) for c in corners]))))
             for a in range(6)}
    assert len(trans) == 3, "trans pairs are not mutual"
    centroid = corners.mean(axis=0)
    volume, faces = 0.0, 0
    for a in range(6):
        for b in range(a + 1, 6):
            for c in range(b + 1, 6):
                if any(frozenset(p) in trans for p in ((a, b), (a, c), (b, c))):
                    continue
                faces += 1
                volume += abs(np.linalg.det(np.array([corners[a], corners[b], corners[c]])
                                            - centroid)) / 6
    assert faces == 8
    return volume


def polyhedron(centre, corners, n):
    """Items 3 to 10 and the area or volume of one polyhedron."""
    d = np.array([np.linalg.norm(c - centre) for c in corners])
    kept, oo = [], []
    for j in range(n):
        for k in range(j + 1, n):
            theta = angle(centre, corners[j], corners[k])
            if n == 6 and abs(theta - 135.0) < 1e-2:
                raise ValueError("an octahedral angle of %.4f lies at the 135-degree limit" % theta)
            if n == 6 and theta > 135.0:
                continue
            kept.append(theta)
            oo.append(np.linalg.norm(corners[j] - corners[k]))
    kept = np.array(kept)
    regular = REGULAR[n]
    if n == 3:
        size = 0.5 * np.linalg.norm(np.cross(corners[1] - corners[0], corners[2] - corners[0]))
        ideal = math.sqrt(size / (3 * math.sqrt(3) / 4))  # equilateral triangle, circumradius
    elif n == 4:
        size = abs(np.linalg.det(np.array(corners[1:]) - corners[0])) / 6
        ideal = (size * 9 * math.sqrt(3) / 8) ** (1 / 3)  # V = 8 r^3 / (9 sqrt 3)
    else:
        size = octahedron_volume(np.array(corners))
        ideal = (size * 3 / 4) ** (1 / 3)  # V = 4/3 r^3
    mean_oo = float(np.mean(oo))
    items = [kept.mean(), np.sum((kept - regular) ** 2) / (len(kept) - 1), d.mean(),
             np.sum((d - ideal) ** 2) / (n - 1), np.mean((d / ideal) ** 2), mean_oo,
             math.sqrt(8 / 3) * d.mean() / mean_oo, d.var(ddof=1)]
    return items, size


def parse_console_sizes(text):
    """Model index of each analysed atom and its area or volume from the console."""
    sizes = {}
    current = None
    for line in text.split("\n"):
        m = re.match(r" ATOM NUMBER (\d+) ", line)
        if m:
            current = int(m.group(1))
        m = re.match(r" (Area of triangle = |Volume of polyhedron =)\s*(\S+)", line)
        if m and current is not None:
            sizes[current] = float(m.group(2))
    return sizes


def check_pan(name, path, console, pos, types, lists, n):
    natoms = len(types)
    with open(path) as f:
        records = [r.split() for r in f.read().split("\n")[15:] if r.strip()]
    origin = (2 * LAYERS + 1) ** 3 // 2 + 1
    want_atoms = [i + 1 for i, found in enumerate(lists) if len(found) == n]
    if [int(r[0]) for r in records] != want_atoms:
        return fail("%s atoms %s, oracle %s" % (path, [r[0] for r in records], want_atoms))
    bad = 0
    sizes = parse_console_sizes(console)
    for rec, atom in zip(records, want_atoms):
        found = lists[atom - 1]
        items, size = polyhedron(pos[atom - 1], [p for _, _, p in found], n)
        COMPARED["polyhedra"] += 1
        if int(rec[1]) != types[atom - 1]:
            bad += fail("%s atom %d type %s" % (path, atom, rec[1]))
        got = [float(v) for v in rec[2:]]
        # Absolute errors of items 3 to 10; a variance of deviations s with errors e is
        # off by about 2 s e (twice: the regular angle, the ideal length and the mean).
        absolute = [ANGLE_ERR, 4 * math.sqrt(items[1]) * ANGLE_ERR, POS_ERR,
                    4 * math.sqrt(items[3]) * POS_ERR, 0.0, POS_ERR, 0.0,
                    4 * math.sqrt(items[7]) * POS_ERR]
        for k, (g, w) in enumerate(zip(got, items)):
            if not close(g, w, REL, absolute[k] + 1e-9):
                bad += fail("%s atom %d item %d: %s, oracle %.7g" % (path, atom, k + 3, g, w))
        model_index = (origin - 1) * natoms + atom
        if not close(sizes.get(model_index, -1.0), size):
            bad += fail("%s atom %d size %s, oracle %.7g" % (name, atom, sizes.get(model_index),
                                                            size))
    return bad


def run_case(kadro, zarn, src, name, kadro_tail, angle_range, passes):
    with tempfile.TemporaryDirectory(prefix="kz_angles_") as tmp:
        zarn_file = convert(kadro, src, tmp, name, kadro_tail)
        if zarn_file is None:
            return 1
        pos, cell, types = cartesian(zarn_file)
        # name, CR after the summary, layers, skip the RDF, no coordinates, no distances,
        # bond angles in their range, then the polyhedral passes with no pauses.
        replies = "%s\n\n%d\n2\n1\n1\n2\n%s\n2\n" % (name, LAYERS, angle_range.replace(" ", "\n"))
        for k, (rng, n) in enumerate(passes):
            if rng is not None:
                replies += "2\n" + rng.replace(" ", "\n") + "\n"
            replies += "%d\nx\n" % n
        replies += "1\n"
        r = subprocess.run([zarn], input=replies.encode(), cwd=tmp, capture_output=True,
                           timeout=120)
        console = r.stdout.decode()
        if r.returncode != 0:
            return fail("%s: zarn status %d\n%s" % (name, r.returncode, r.stderr.decode()))
        if "possible failure in algorithm" in console:
            return fail("%s: the two octahedron volumes disagree" % name)
        bad = 0
        lower, upper = (float(v) for v in angle_range.split())
        lists = neighbours(pos, cell, len(types), lower, upper, name)
        bad += check_ban(name, os.path.join(tmp, name + ".ban1"), pos, lists)
        for k, (rng, n) in enumerate(passes):
            if rng is not None:
                lower, upper = (float(v) for v in rng.split())
                lists = neighbours(pos, cell, len(types), lower, upper, name)
            part = console.split("Analysis of polyhedral distortion will be written")[k + 1]
            bad += check_pan(name, os.path.join(tmp, "%s.PAN%d" % (name, k + 1)), part, pos,
                             types, lists, n)
        return bad


def main():
    return run_all(run_case, CASES, lambda: "angle oracle: %d structures agree, %d bond angles"
                   " and %d polyhedra compared" % (len(CASES), COMPARED["angles"],
                                                   COMPARED["polyhedra"]))


if __name__ == "__main__":
    sys.exit(main())
