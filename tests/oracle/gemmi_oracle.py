#!/usr/bin/env python3
"""Checks the converter's expected outputs against an independent crystallographic library.

Usage: gemmi_oracle.py TRANSCRIPTS_DIR

For every case folder whose expected files hold a ".zarn" structure file made from a CIF
file in its input files:
  - the positions of the atom records, each with its type's element, equal the full unit
    cell that gemmi expands from the same CIF file (coordinates wrapped into [0,1),
    compared modulo 1 within 1e-4). Where the run chose a setting whose axes the
    converter exchanges (the console says "** NB axes have been swapped **"), gemmi's
    cell and positions are first carried into the new axes by this oracle's own table of
    basis changes, keyed on the axis order that ends the chosen setting's name;
  - the cell of the structure file equals gemmi's cell in those axes, and every atom's
    shortest distances in the structure file's cell equal those of its gemmi position in
    the CIF's own cell (a check that does not depend on the axis change);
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
CELL_TOL = 1e-4       # Angstrom and degrees
NEAREST = 12          # shortest distances compared per atom

# Basis changes of the settings whose axes are exchanged, keyed on the axis order that
# ends the setting's name: the columns of P give the new a, b, c in the CIF's axes, so
# new fractional coordinates are P^-1 x. "cba": a and c trade places, and b turns round
# so that the new axes are right-handed and beta stays the angle between a and c.
AXIS_CHANGES = {
    "abc": [[1, 0, 0], [0, 1, 0], [0, 0, 1]],
    "cba": [[0, 0, 1], [0, -1, 0], [1, 0, 0]],
}


def read_zarn(path):
    """Atoms as (element, [x, y, z]); the cell; the decimals of the coordinates."""
    with open(path) as f:
        lines = f.read().split("\n")
    cell = [float(v) for v in lines[3].split() + lines[4].split()]
    natoms = int(lines[1].split()[2])
    types = re.findall(r"(\d+)=(..)", lines[6][len(" atomic coords... (types:"):])
    symbols = {int(t): s.strip() for t, s in types}
    atoms = []
    for rec in lines[7:7 + natoms]:
        w = rec.split()
        atoms.append((symbols.get(int(w[1]), "?"), [float(v) for v in w[2:5]]))
    decimals = len(lines[7].split()[2].split(".")[1])
    return atoms, cell, decimals


def accepted_setting(stdout, replies):
    """The reply to the last "Give the required setting" prompt: every prompt ends with
    " > " and takes one reply line, in order."""
    pieces = stdout.split(" > ")
    answers = replies.split("\n")
    setting = None
    for i, piece in enumerate(pieces[:-1]):
        if piece.endswith("Give the required setting") and i < len(answers):
            m = re.match(r"\s*(-?\d+)", answers[i])
            if m:  # a reply without an integer is asked again
                setting = int(m.group(1))
    return setting


def axis_change(stdout, replies):
    """P of the chosen setting (identity when the axes were not exchanged), or an error."""
    if "** NB axes have been swapped **" not in stdout:
        return AXIS_CHANGES["abc"], None
    n = accepted_setting(stdout, replies)
    m = re.search(r"^ +Setting *%s: (.*\S)" % n, stdout, re.M) if n else None
    order = m.group(1).split(",")[-1].strip() if m else None
    if order not in AXIS_CHANGES:
        return None, "axes swapped for setting %s (%s), unknown to the oracle" % (n, order)
    return AXIS_CHANGES[order], None


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def inverse(p):
    """Inverse of an integer basis change of determinant +-1 (adjugate / det)."""
    c = [[p[(j + 1) % 3][(i + 1) % 3] * p[(j + 2) % 3][(i + 2) % 3] -
          p[(j + 1) % 3][(i + 2) % 3] * p[(j + 2) % 3][(i + 1) % 3] for j in range(3)]
         for i in range(3)]
    det = sum(p[0][k] * c[k][0] for k in range(3))
    return [[v / det for v in row] for row in c]


def cell_from_basis(m):
    """a, b, c, alpha, beta, gamma of the columns of a Cartesian basis."""
    cols = [[m[i][j] for i in range(3)] for j in range(3)]
    length = [math.sqrt(sum(v * v for v in c)) for c in cols]

    def angle(i, j):
        dot = sum(x * y for x, y in zip(cols[i], cols[j]))
        return math.degrees(math.acos(dot / (length[i] * length[j])))
    return length + [angle(1, 2), angle(0, 2), angle(0, 1)]


def shortest_distances(orth, frac, atoms_frac):
    """The NEAREST shortest distances from `frac` to the atoms and their images."""
    out = []
    for q in atoms_frac:
        d0 = [q[k] - frac[k] for k in range(3)]
        for i in range(-2, 3):
            for j in range(-2, 3):
                for k in range(-2, 3):
                    d = [d0[0] + i, d0[1] + j, d0[2] + k]
                    r = [sum(orth[m][n] * d[n] for n in range(3)) for m in range(3)]
                    dist = math.sqrt(sum(v * v for v in r))
                    if dist > 1e-6:
                        out.append(dist)
    return sorted(out)[:NEAREST]


def mod1_close(p, q):
    return all(min(abs(a - b) % 1.0, 1.0 - abs(a - b) % 1.0) < POS_TOL for a, b in zip(p, q))


def element_of(site):
    return site.type_symbol.strip() if site.type_symbol else site.element.name


def check_positions(cif, zarn, p):
    st = gemmi.read_small_structure(cif)
    p_inv = inverse(p)
    sites = st.get_all_unit_cell_sites()
    cif_frac = [[s.fract.x, s.fract.y, s.fract.z] for s in sites]
    want = [(element_of(s), [sum(p_inv[i][k] * f[k] for k in range(3)) % 1.0
                             for i in range(3)], f)
            for s, f in zip(sites, cif_frac)]
    have, cell, decimals = read_zarn(zarn)
    errors = []
    want_cell = cell_from_basis(matmul(st.cell.orth.mat.tolist(), p))
    if any(abs(x - y) > CELL_TOL for x, y in zip(cell, want_cell)):
        errors.append("cell %s, gemmi's in these axes %s" %
                      (cell, ["%.4f" % v for v in want_cell]))
    if len(want) != len(have):
        errors.append("%d positions written, gemmi expands %d" % (len(have), len(want)))
    zarn_orth = gemmi.UnitCell(*cell).orth.mat.tolist()
    zarn_frac = [q for _, q in have]
    # Coordinates rounded to `decimals` move a distance by at most this much.
    dist_tol = 10.0 ** -decimals * sum(cell[:3]) + 1e-4
    unmatched = list(want)
    for el, q in have:
        # Type 0 (an element missing from the ordering list) names no element.
        hit = next((i for i, (e2, w, _) in enumerate(unmatched)
                    if el in (e2, "?") and mod1_close(q, w)), None)
        if hit is None:
            errors.append("position %s %s is not in gemmi's cell" % (el, q))
            continue
        _, _, f = unmatched.pop(hit)
        mine = shortest_distances(zarn_orth, q, zarn_frac)
        theirs = shortest_distances(st.cell.orth.mat.tolist(), f, cif_frac)
        if any(abs(x - y) > dist_tol for x, y in zip(mine, theirs)):
            errors.append("distances from %s %s: %s, gemmi gives %s" %
                          (el, q, ["%.4f" % v for v in mine], ["%.4f" % v for v in theirs]))
    for el, w, _ in unmatched:
        errors.append("gemmi's position %s %s is missing" % (el, w))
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
            replies_path = os.path.join(root, case, "replies")
            replies = ""
            if os.path.exists(replies_path):
                with open(replies_path, encoding="latin-1") as f:
                    replies = f.read()
            p, error = axis_change(stdout, replies)
            errors = [error] if error else check_positions(cif, os.path.join(exp, name), p)
            errors += check_displacements(cif, stdout)
            checked += 1
            for e in errors:
                print("%s: %s" % (case, e))
            failures += bool(errors)
    print("%d structure files compared, %d with differences" % (checked, failures))
    return 1 if failures or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
