"""A structure file written by the converter from a CIF file of tests/data/cif, and its
cell, atoms and type symbols as the oracles read them."""
import os
import re
import subprocess
import sys

import numpy as np


def convert(kadro, src, work, name, kadro_tail, cif=None):
    """Runs the converter in `work` on tests/data/cif/NAME.cif (or on the CIF file `cif`,
    a path below the source directory, copied as NAME.cif) with the replies after the
    name (setting, tolerance, ordering list, weights, ATOMS, URMS). Returns the path of
    the ".zarn" file, or None after printing why there is none."""
    cif = cif or os.path.join("tests", "data", "cif", name + ".cif")
    for f, to in ((os.path.join(src, cif), name + ".cif"),
                  (os.path.join(src, "examples", "kadro.dat"), "kadro.dat")):
        with open(f, "rb") as a, open(os.path.join(work, to), "wb") as b:
            b.write(a.read())
    env = dict(os.environ, G_F=work + "/")
    r = subprocess.run([kadro], input=("2\n2\n%s\n%s" % (name, kadro_tail)).encode(),
                       cwd=work, env=env, capture_output=True, timeout=60)
    zarn_file = os.path.join(work, name + ".zarn")
    if r.returncode != 0 or not os.path.exists(zarn_file):
        print("FAIL: %s: kadro status %d\n%s" % (name, r.returncode, r.stdout.decode()))
        return None
    return zarn_file


def read_zarn(path):
    """Cell parameters, fractional positions, types (1-based) and type symbols."""
    with open(path) as f:
        lines = f.read().split("\n")
    natoms = int(lines[1].split()[2])
    cell = [float(v) for v in lines[3].split() + lines[4].split()]
    slots = re.findall(r"(\d+)=(..)", lines[6][len(" atomic coords... (types:"):])
    symbols = {int(t): s.strip() for t, s in slots}
    frac, types = [], []
    for rec in lines[7:7 + natoms]:
        w = rec.split()
        types.append(int(w[1]))
        frac.append([float(v) for v in w[2:5]])
    return cell, np.array(frac), np.array(types), symbols


def read_weights(path):
    """The weighting mode and each atom's weight (1.0 where its record gives none)."""
    with open(path) as f:
        lines = f.read().split("\n")
    counts = lines[1].split()
    natoms, weighting = int(counts[2]), int(counts[5]) if len(counts) > 5 else 0
    weights = []
    for rec in lines[7:7 + natoms]:
        w = rec.split()
        weights.append(float(w[5]) if weighting and len(w) > 5 and w[5][0].isdigit() else 1.0)
    return weighting, weights


def run_all(run_case, cases, summary):
    """The main routine of an oracle called as ORACLE KADRO ZARN SOURCE_DIR: every case
    through run_case(kadro, zarn, src, *case), which returns its number of
    disagreements; at the end the count, or the line that summary() gives."""
    kadro, zarn, src = sys.argv[1:4]
    bad = sum(run_case(kadro, zarn, src, *case) for case in cases)
    if bad:
        print("%d disagreements" % bad)
        return 1
    print(summary())
    return 0
