#!/usr/bin/env python3
"""Checks the pair histograms and the total neutron function against an independent
double-precision computation.

Usage: rdf_oracle.py KADRO RDF_DUMP SOURCE_DIR

For each structure below the converter writes the ".zarn" file from a CIF file; rdf_dump
runs the analysis program on it up to the end of the distribution-function step and dumps
the histograms. This script reads the ".zarn" file itself, lays out the same model
((2L+1)^3 cells around the origin cell, cell from ase's cellpar_to_cell) and counts every
pair in double precision with numpy. Then, for every ordered pair of types:
  - the dumped bins divided by the normalisation factor are the pair counts (the sums of
    w(i) x w(k) with weighting); a pair within EDGE_TOL of a bin edge may fall on either
    side, every other pair must sit in its own bin (checked as a flow of the undecided
    pairs across the edges, bin by bin);
  - the factors are 1/(n dr) or 1/n, the fractions n(p)/natoms (weighted ones with weights);
  - with the area option and no weighting, the sum of the bins times dr is the mean count of
    q atoms around a p atom (within the pairs left undecided at the range's ends);
  - the total equals sum over p, q of 0.01 b(p) c(p) h(p, q, m) b(q) in double precision.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from ase.geometry import cellpar_to_cell

import converted_structure
from converted_structure import convert, read_weights

EDGE_TOL = 1e-4   # Angstrom: pairs this close to a bin edge may fall on either side
COUNT_TOL = 1e-3  # a recovered pair count must be this close to a whole number

# (name, CIF path from the source dir, converter replies after the name, layers, rmax dr,
# rmin, option)
CASES = [
    ("nacl", "examples/nacl.cif", "\n\n0\n0\n", 2, "10 0.01", 0.5, 1),
    # three types, hexagonal axes (setting 1 of R-3c)
    ("calcite", "tests/data/cif/calcite.cif", "1\n\n\n0\n0\n", 2, "8 0.005", 0.5, 2),
    # weights from the half-occupied O1 site
    ("zro2", "tests/data/cif/zro2.cif", "1\n\n\n0\n0\n", 2, "10 0.02", 0.5, 1),
]
WEIGHTED = {"zro2"}  # the cases whose structure file must carry weights


def read_zarn(path):
    """Cell parameters, weighting mode and atoms (type, fractional position, weight)."""
    cellpar, frac, types, _ = converted_structure.read_zarn(path)
    weighting, weights = read_weights(path)
    return cellpar, weighting, [(int(t), list(f), w) for t, f, w in zip(types, frac, weights)]


def read_dump(path):
    with open(path) as f:
        recs = f.read().split("\n")
    head = recs[0].split()
    ntypes, npoints = int(head[0]), int(head[1])
    dr, rmin = float.fromhex(head[2]), float.fromhex(head[3])
    d = {"ntypes": ntypes, "npoints": npoints, "dr": dr, "rmin": rmin,
         "option": int(head[4]), "weighting": int(head[5]), "total_answer": int(head[6])}
    types = []
    for rec in recs[1:1 + ntypes]:
        w = rec.split()
        types.append({"b": float.fromhex(w[0]), "fraction": float.fromhex(w[1]),
                      "weighted_fraction": float.fromhex(w[2]),
                      "norm_factor": float.fromhex(w[3]), "count": int(w[4]),
                      "weighted_count": float.fromhex(w[5])})
    d["types"] = types
    at = 1 + ntypes
    hist = np.zeros((ntypes, ntypes, npoints + 1))
    for p in range(ntypes):
        for q in range(ntypes):
            hist[p, q] = [float.fromhex(v) for v in recs[at].split()]
            at += 1
    d["hist"] = hist
    d["total"] = np.array([float.fromhex(v) for v in recs[at].split()])
    return d


def pair_tallies(cellpar, atoms, layers, ntypes, npoints, dr, rmin):
    """Per ordered pair of types: the weight of the pairs that sit in one bin for certain,
    and of those within EDGE_TOL of edge e (between bins e-1 and e); pairs below rmin are
    left out. Also the weight of the pairs from rmin to below npoints dr."""
    cell = cellpar_to_cell(cellpar)
    frac = np.array([a[1] for a in atoms])
    types = np.array([a[0] for a in atoms]) - 1
    weights = np.array([a[2] for a in atoms])
    r = np.arange(-layers, layers + 1)
    shifts = np.array(np.meshgrid(r, r, r, indexing="ij")).reshape(3, -1).T
    images = (frac[None, :, :] + shifts[:, None, :]).reshape(-1, 3) @ cell
    img_type = np.tile(types, len(shifts))
    img_weight = np.tile(weights, len(shifts))
    img_self = np.tile(np.arange(len(atoms)), len(shifts))
    img_shift0 = np.repeat(np.all(shifts == 0, axis=1), len(atoms))
    certain = np.zeros((ntypes, ntypes, npoints + 1))
    edges = np.zeros((ntypes, ntypes, npoints + 2))
    in_range = np.zeros((ntypes, ntypes))
    origins = frac @ cell
    for i, origin in enumerate(origins):
        keep = ~((img_self == i) & img_shift0)
        d = np.sqrt(((images[keep] - origin) ** 2).sum(axis=1))
        q = img_type[keep]
        w = weights[i] * img_weight[keep]
        p = types[i]
        if np.any(np.abs(d - rmin) <= EDGE_TOL):
            raise SystemExit(f"a pair lies within {EDGE_TOL} of rmin: choose another rmin")
        ok = d >= rmin
        d, q, w = d[ok], q[ok], w[ok]
        np.add.at(in_range[p], q[d < npoints * dr], w[d < npoints * dr])
        x = d / dr
        e = np.rint(x)
        near = np.abs(d - e * dr) <= EDGE_TOL
        far = ~near & (x < npoints)
        np.add.at(certain[p], (q[far], np.floor(x[far]).astype(int)), w[far])
        sel = near & (e <= npoints)
        np.add.at(edges[p], (q[sel], e[sel].astype(int)), w[sel])
    return certain, edges, in_range


def check_flow(counts, certain, edges, npoints, tol):
    """Bins 0..npoints-1 hold their certain pairs plus, from each edge, a share of the pairs
    undecided there: what edge e sends down into bin e-1 and up into bin e adds to its
    total; what edge npoints sends up is out of range. Returns the first bin that cannot be
    explained, or None."""
    up = 0.0  # what the edge below the current bin sends into it
    for m in range(npoints):
        excess = counts[m] - certain[m]
        down = excess - up  # what edge m+1 must send down into bin m
        if down < -tol or down > edges[m + 1] + tol:
            return m
        up = edges[m + 1] - down
    return None if abs(counts[npoints]) <= tol else npoints


def check_case(case, kadro, dump_tool, source, work):
    name, cif, kadro_replies, layers, rmax_dr, rmin, option = case
    zarn = convert(kadro, source, work, name, kadro_replies, cif)
    if zarn is None:
        return [f"{name}: the converter failed"]
    cellpar, weighting, atoms = read_zarn(zarn)
    if bool(weighting) != (name in WEIGHTED):
        return [f"{name}: the structure file has weighting mode {weighting}"]
    ntypes = max(a[0] for a in atoms)
    replies = (f"{name}\n\n{layers}\n1\n{rmax_dr}\n{rmin}\n{option}\n1\n" + "\n" * ntypes)
    out = os.path.join(work, name + ".dump")
    run = subprocess.run([dump_tool, out], input=replies, cwd=work, text=True,
                         capture_output=True, timeout=300)
    if run.returncode != 0 or not os.path.exists(out):
        return [f"{name}: rdf_dump failed ({run.returncode})\n{run.stdout}{run.stderr}"]
    d = read_dump(out)
    errors = []
    if (d["ntypes"], d["option"], d["weighting"], d["total_answer"]) != (ntypes, option,
                                                                          weighting, 1):
        errors.append(f"{name}: settings {d}")
        return errors
    npoints, dr, rmin = d["npoints"], d["dr"], d["rmin"]
    certain, edges, in_range = pair_tallies(cellpar, atoms, layers, ntypes, npoints, dr, rmin)

    natoms = len(atoms)
    wsum = sum(a[2] for a in atoms)
    c = np.zeros(ntypes)
    for p in range(ntypes):
        t = d["types"][p]
        n = sum(1 for a in atoms if a[0] == p + 1)
        wn = sum(a[2] for a in atoms if a[0] == p + 1)
        frac, wfrac = n / natoms, wn / wsum
        c[p] = wfrac if weighting else frac
        scale = wn if weighting else n
        want = 1.0 / (scale * dr) if option == 1 else 1.0 / scale
        if abs(t["norm_factor"] - want) > 1e-6 * want:
            errors.append(f"{name}: norm_factor({p + 1}) {t['norm_factor']} != {want}")
        if abs(t["fraction"] - frac) > 1e-6 or (weighting and abs(t["weighted_fraction"] - wfrac) > 1e-6):
            errors.append(f"{name}: fractions of type {p + 1} {t['fraction']}, "
                          f"{t['weighted_fraction']} != {frac}, {wfrac}")
        for q in range(ntypes):
            counts = d["hist"][p, q] / t["norm_factor"]
            if not weighting:
                if np.max(np.abs(counts - np.rint(counts))) > COUNT_TOL:
                    errors.append(f"{name}: ({p + 1},{q + 1}) counts are not whole numbers")
                    continue
                counts = np.rint(counts)
                tol = 0.0
            else:
                tol = 1e-5 * max(1.0, counts.max())
            bad = check_flow(counts, certain[p, q], edges[p, q], npoints, tol)
            if bad is not None:
                errors.append(f"{name}: ({p + 1},{q + 1}) bin {bad}: {counts[bad]} pairs, "
                              f"oracle {certain[p, q, bad]} + undecided "
                              f"{edges[p, q, bad]} / {edges[p, q, bad + 1]}")
            if option == 1 and not weighting:
                got = d["hist"][p, q].sum() * dr
                want = in_range[p, q] / n
                slack = (edges[p, q, npoints] + 1e-9) / n + 1e-4 * want
                if abs(got - want) > slack:
                    errors.append(f"{name}: sum rule ({p + 1},{q + 1}) {got} != {want}")
    b = np.array([t["b"] for t in d["types"]])
    want = np.zeros(npoints + 1)
    for p in range(ntypes):
        for q in range(ntypes):
            want += 0.01 * b[p] * c[p] * d["hist"][p, q] * b[q]
    if len(d["total"]) != npoints + 1 or not np.allclose(d["total"], want, rtol=1e-5,
                                                         atol=1e-6 * np.abs(want).max()):
        errors.append(f"{name}: the total differs from the formula")
    print(f"{name}: {ntypes} types, {natoms} atoms, L={layers}, {npoints} bins, "
          f"{certain.sum():.6g} pairs in one bin for certain, {edges.sum():.6g} at an edge"
          f"{' (weighted)' if weighting else ''}: {'ok' if not errors else 'FAILED'}")
    return errors


def main():
    kadro, dump_tool, source = (os.path.abspath(a) for a in sys.argv[1:4])
    errors = []
    for case in CASES:
        with tempfile.TemporaryDirectory() as work:
            errors += check_case(case, kadro, dump_tool, source, work)
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
