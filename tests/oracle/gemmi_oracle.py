#!/usr/bin/env python3
"""Checks the converter's expected outputs against an independent crystallographic library.

Usage: gemmi_oracle.py TRANSCRIPTS_DIR

For every case folder whose expected files hold a ".zarn" structure file made from a CIF
file in its input files:
  - the positions of the atom records, each with its type's element, equal the full unit
    cell that gemmi expands from the same CIF file (coordinates wrapped into [0,1),
    compared modulo 1 within 1e-4);
  - every per-type mean-square displacement in the console report equals gemmi's value:
    U_eq from the anisotropic U where the file gives them, else B/8pi^2, weighted by
    multiplicity times occupancy over the type's atoms, within 2e-5.
"""
import math
import os
import re
import sys

import gemmi

POS_TOL = 1e-4
U_TOL = 2e-5


def read_zarn(path):
    with open(path) as f:
        lines = f.read().split("\n")
    natoms = int(lines[1].split()[2])
    types = re.findall(r"(\d+)=(..)", lines[6][len(" atomic coords... (types:"):])
    symbols = {int(t): s.strip() for t, s in types}
    atoms = []
    for rec in lines[7:7 + natoms]:
        w = rec.split()
        atoms.append((symbols.get(int(w[1]), "?"), [float(v) for v in w[2:5]]))
    return atoms


def mod1_close(p, q):
    return all(min(abs(a - b) % 1.0, 1.0 - abs(a - b) % 1.0) < POS_TOL for a, b in zip(p, q))


def element_of(site):
    return site.type_symbol.strip() if site.type_symbol else site.element.name


def check_positions(cif, zarn):
    st = gemmi.read_small_structure(cif)
    want = [(element_of(s), [v % 1.0 for v in (s.fract.x, s.fract.y, s.fract.z)])
            for s in st.get_all_unit_cell_sites()]
    have = read_zarn(zarn)
    errors = []
    if len(want) != len(have):
        errors.append("%d positions written, gemmi expands %d" % (len(have), len(want)))
    unmatched = list(want)
    for el, p in have:
        # Type 0 (an element missing from the ordering list) names no element.
        hit = next((i for i, (e2, q) in enumerate(unmatched)
                    if el in (e2, "?") and mod1_close(p, q)), None)
        if hit is None:
            errors.append("position %s %s is not in gemmi's cell" % (el, p))
        else:
            unmatched.pop(hit)
    for el, q in unmatched:
        errors.append("gemmi's position %s %s is missing" % (el, q))
    return errors


def u_equivalent(cell, site):
    """U_eq from the orthogonalised tensor: trace(M N U N M^T) / 3."""
    a = site.aniso
    u = [[a.u11, a.u12, a.u13], [a.u12, a.u22, a.u23], [a.u13, a.u23, a.u33]]
    rc = cell.reciprocal()
    n = [rc.a, rc.b, rc.c]
    m = cell.orth.mat.tolist()
    uc = [[sum(m[i][k] * n[k] * u[k][l] * n[l] * m[j][l] for k in range(3) for l in range(3))
           for j in range(3)] for i in range(3)]
    return (uc[0][0] + uc[1][1] + uc[2][2]) / 3.0


def multiplicity(st, site):
    return len([s for s in st.get_all_unit_cell_sites() if s.label == site.label])


def check_displacements(cif, stdout):
    reported = re.findall(r"^ Type \d+:  (..)  <u2>=\s*([-\d.]+)", stdout, re.M)
    if not reported:
        return []
    st = gemmi.read_small_structure(cif)
    errors = []
    for sym, value in reported:
        sites = [s for s in st.sites if element_of(s) == sym.strip()]
        wsum = usum = 0.0
        for s in sites:
            u = u_equivalent(st.cell, s) if s.aniso.nonzero() else s.u_iso
            w = multiplicity(st, s) * s.occ
            wsum += w
            usum += w * u
        want = usum / wsum if wsum else 0.0
        if abs(float(value) - want) > U_TOL:
            errors.append("<u2> of %s is %s, gemmi gives %.6f" % (sym.strip(), value, want))
    return errors


def main():
    root = sys.argv[1]
    failures = 0
    checked = 0
    for case in sorted(os.listdir(root)):
        exp = os.path.join(root, case, "expected", "files")
        inp = os.path.join(root, case, "files")
        if not os.path.isdir(exp) or not os.path.isdir(inp):
            continue
        for name in sorted(os.listdir(exp)):
            if not name.endswith(".zarn"):
                continue
            cif = os.path.join(inp, name[:-5] + ".cif")
            if not os.path.exists(cif):
                continue
            with open(os.path.join(root, case, "expected", "stdout"), encoding="latin-1") as f:
                stdout = f.read()
            errors = check_positions(cif, os.path.join(exp, name))
            errors += check_displacements(cif, stdout)
            checked += 1
            for e in errors:
                print("%s: %s" % (case, e))
            failures += bool(errors)
    print("%d structure files compared, %d with differences" % (checked, failures))
    return 1 if failures or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
