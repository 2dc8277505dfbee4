#!/usr/bin/env python3
"""Checks the analysis program's cell summary and model of the converter's own structure
files against an independent crystallographic library.

Usage: zarn_summary_oracle.py KADRO MODEL_DRIVER SOURCE_DIR

For each CIF file below (the bundled example and another rock salt, trigonal, and a
monoclinic one with half-occupied sites),
the converter writes its ".zarn" file; the model driver reads it, prints the summary and
builds a model of one layer (27 cells). Then:
  - the cell volume, d100, d010, d001 and the four body diagonals equal gemmi's values
    for the CIF's cell;
  - the number density and mass density (and, with weights, the weighted ones) equal
    the atom count, the summed gemmi element masses and gemmi's volume;
  - every model atom lies where gemmi's orthogonalisation puts its cell atom's fractional
    position shifted by its cell's (t-1, u-1, v-1), cells numbered t, u, v with v innermost.
"""
import os
import re
import subprocess
import sys
import tempfile

import gemmi
import numpy as np

import converted_structure
from converted_structure import convert, read_weights

AMU_G_CM3 = 1.6605388   # g/cm^3 for 1 amu per cubic Angstrom
REL_TOL = 2e-5          # printed values carry 6 or 7 significant digits
MASS_REL_TOL = 2e-4     # the program's element masses against gemmi's
POS_TOL = 1e-4          # Angstrom

# CIF file, base name, the converter's replies after the name (setting where asked,
# tolerance, ordering list, weights, ATOMS file and .urms file).
CASES = [
    ("examples/nacl.cif", "nacl", "\n\n0\n0\n"),
    ("tests/data/cif/nacl.cif", "nacl", "\n\n0\n0\n"),
    ("tests/data/cif/quartz.cif", "quartz", "\n\n0\n0\n"),
    ("tests/data/cif/zro2.cif", "zro2", "1\n\n\n0\n0\n0\n"),
]


def close(got, want, rel, what, errors):
    if not abs(got - want) <= rel * abs(want) + 1e-7:
        errors.append("%s: %r, expected %r" % (what, got, want))


def read_zarn(path):
    """Cell atoms as (type, weight, fractional position), the type symbols and the
    weighting mode."""
    _, frac, types, symbols = converted_structure.read_zarn(path)
    weighting, weights = read_weights(path)
    return [(int(t), w, f) for t, w, f in zip(types, weights, frac)], symbols, weighting


def summary_value(console, label):
    m = re.search(re.escape(label) + r"\s*(\S+)", console)
    return float(m.group(1))


def check_case(kadro, driver, src, cif, base, replies):
    errors = []
    with tempfile.TemporaryDirectory(prefix="kz_oracle_") as tmp:
        zarn = convert(kadro, src, tmp, base, replies, cif)
        if zarn is None:
            return ["converter failed"]
        # Replies: continue after "All atoms are inside the cell", then one layer.
        r = subprocess.run([driver, zarn], input=b"\n1\n", cwd=tmp,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if r.returncode != 0:
            return ["model driver failed (status %d): %s" % (r.returncode, r.stderr.decode())]
        out = r.stdout.decode()
        atoms, symbols, weighting = read_zarn(zarn)

    console, model_text = out.split("MODEL ", 1)
    cell = gemmi.read_small_structure(os.path.join(src, cif)).cell
    natoms = len(atoms)

    close(summary_value(console, "Cell volume ="), cell.volume, REL_TOL, "volume", errors)
    for name, hkl in (("d100 =", [1, 0, 0]), ("d010 =", [0, 1, 0]), ("d001 =", [0, 0, 1])):
        close(summary_value(console, name), cell.calculate_d(hkl), REL_TOL, name, errors)
    orth = np.array(cell.orth.mat.tolist())  # columns: A, B, C
    a, b, c = orth[:, 0], orth[:, 1], orth[:, 2]
    want = [np.linalg.norm(d) for d in (a + b + c, -a + b + c, a - b + c, a + b - c)]
    got = [float(v) for v in re.findall(r"Length of Cell Diagonal =\s*(\S+)", console)]
    if len(got) != 4:
        errors.append("%d diagonal lines" % len(got))
    for k, (g, w) in enumerate(zip(got, want)):
        close(g, w, REL_TOL, "diagonal %d" % (k + 1), errors)

    mass = [gemmi.Element(symbols[t]).weight for t, _, _ in atoms]
    close(summary_value(console, "Number density ="), natoms / cell.volume, REL_TOL,
          "number density", errors)
    close(summary_value(console, "Mass density ="), sum(mass) * AMU_G_CM3 / cell.volume,
          MASS_REL_TOL, "mass density", errors)
    if weighting:
        weights = [w for _, w, _ in atoms]
        close(summary_value(console, "Weighted number density ="), sum(weights) / cell.volume,
              REL_TOL, "weighted number density", errors)
        wmass = sum(w * m for w, m in zip(weights, mass))
        close(summary_value(console, "Weighted mass density ="), wmass * AMU_G_CM3 / cell.volume,
              MASS_REL_TOL, "weighted mass density", errors)

    lines = model_text.strip().split("\n")
    if int(lines[0]) != 27 * natoms or len(lines) != 27 * natoms + 1:
        return errors + ["model of %s atoms, expected %d" % (lines[0], 27 * natoms)]
    if "Origin cell index = 14" not in console:
        errors.append("origin cell index is not 14")
    worst = 0.0
    for k, line in enumerate(lines[1:]):
        fields = line.split()
        cell_no, i = divmod(k, natoms)
        t, u, v = cell_no // 9, (cell_no // 3) % 3, cell_no % 3
        typ, _, frac = atoms[i]
        want = np.array(cell.orthogonalize(gemmi.Fractional(*(frac + [t, u, v]))).tolist())
        got = np.array([float(x) for x in fields[1:4]])
        worst = max(worst, float(np.max(np.abs(got - want))))
        if int(fields[0]) != typ:
            errors.append("model atom %d has type %s, expected %d" % (k + 1, fields[0], typ))
            break
    if worst > POS_TOL:
        errors.append("model positions differ by up to %.3g Angstrom" % worst)
    return errors


def main():
    kadro, driver, src = sys.argv[1:4]
    failed = 0
    for cif, base, replies in CASES:
        errors = check_case(kadro, driver, src, cif, base, replies)
        print("%s: %s" % (base, "ok" if not errors else "FAILED"))
        for e in errors:
            print("  " + e)
        failed += bool(errors)
    print("%d passed, %d failed" % (len(CASES) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
