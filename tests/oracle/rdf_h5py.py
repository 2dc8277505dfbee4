#!/usr/bin/env python3
"""End-to-end check of the .RDF file, read with h5py: a two-type crystal with the total
gives five blocks holding every transferred field; each pair block's y equals the
.RDF_ASC values of a second run with the same replies (to the printed digits); the user
values follow the slot table; a later run replaces the file instead of adding to it.

Usage: rdf_h5py.py ZARN STRUCTURE_FILE   (a .zarn file of two types with element symbols)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import h5py
import numpy

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def close(a, b, rel):
    return abs(a - b) <= rel * max(abs(a), abs(b), 1e-30)


def run(zarn, work, base, option):
    """One run: one layer, default range (10 A, 0.01 A), area normalisation, the total
    with the table's scattering lengths, then output `option` and no further analyses."""
    replies = "%s\n\n1\n1\n\n\n\n1\n\n\n%d\n1\n1\n1\n1\n" % (base, option)
    r = subprocess.run([zarn], input=replies.encode(), cwd=work, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=60)
    check(r.returncode == 0, "run with option %d ended with status %d" % (option, r.returncode))
    check(r.stderr == b"", "run with option %d wrote on standard error: %r" % (option, r.stderr))
    return r.stdout.decode()


def number_after(label, console):
    m = re.search(re.escape(label) + r"\s*([-+0-9.Ee]+)", console)
    if not m:
        failures.append("no %r on the console" % label)
        return 0.0
    return float(m.group(1))


def text(ds):
    return ds[()].decode("latin-1")


def main():
    zarn, structure = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    base = os.path.splitext(os.path.basename(structure))[0]
    with tempfile.TemporaryDirectory(prefix="kz_rdf_") as work:
        shutil.copy(structure, work)
        console = run(zarn, work, base, 1)
        check(" Number of output blocks =   5\n" in console, "number of blocks line")
        rdf = os.path.join(work, base + ".RDF")
        run(zarn, work, base, 2)
        with open(os.path.join(work, base + ".RDF_ASC")) as f:
            records = [tuple(float(v) for v in line.split()) for line in f]

        # What the console says about the run: counts, volume, densities, lengths.
        counts = [int(v) for v in re.findall(r"There are +(\d+) atoms of type", console)]
        natoms = sum(counts)
        volume = number_after("Cell volume =", console)
        density = number_after("Number density =", console)
        b = [float(v) for v in re.findall(r"Give b_bar for atom type \d+/\S+ \(\s*([-+0-9.Ee]+)", console)]
        symbols = re.findall(r"Give b_bar for atom type \d+/(\S+) ", console)
        title = re.search(r"( Maximum reliable r = .*)\n", console).group(1)
        check(len(counts) == 2 and len(b) == 2, "two types on the console")
        c = [numpy.float32(n) / numpy.float32(natoms) for n in counts]
        mean_b = sum(float(ct) * bt for ct, bt in zip(c, b))

        npoints = 1000
        check(len(records) == 4 * (npoints + 1), "%d .RDF_ASC records" % len(records))
        with h5py.File(rdf, "r") as f:
            groups = list(f)
            check(groups == ["block%06d" % n for n in range(1, 6)], "groups %r" % groups)
            x_expected = numpy.arange(npoints + 1, dtype=numpy.float32) * numpy.float32(0.01)
            pairs = [(p, q) for p in (1, 2) for q in (1, 2)] + [(-1, -1)]
            for n, (p, q) in enumerate(pairs):
                g = f[groups[n]] if n < len(groups) else None
                if g is None:
                    break
                where = "%s (%d, %d)" % (groups[n], p, q)
                check(g.attrs.get("description") == b"Data points", where + " description")
                fields = ["file", "ntc", "x", "y", "e", "xlabel", "ylabel", "spec_no", "delta",
                          "user_name", "nut", "ut", "run_no", "emode", "fi", "l1", "l2",
                          "efixed", "twotheta", "run_duration", "inst_name", "title", "time",
                          "history"]
                check(sorted(g) == sorted(fields), where + " fields %r" % sorted(g))
                for name, size in (("file", 80), ("xlabel", 40), ("ylabel", 40),
                                   ("spec_no", 10), ("user_name", 20), ("run_no", 10),
                                   ("inst_name", 8), ("title", 80), ("time", 20),
                                   ("history", 200)):
                    check(g[name].dtype == numpy.dtype("S%d" % size), where + " " + name)
                for name in ("delta", "fi", "l1", "l2", "efixed", "twotheta", "run_duration"):
                    check(g[name].dtype == numpy.float32 and g[name][()] == 0, where + " " + name)
                check(g["ntc"][()] == npoints and g["nut"][()] == 30 and g["emode"][()] == 0,
                      where + " ntc, nut, emode")
                x, y, e, ut = g["x"][()], g["y"][()], g["e"][()], g["ut"][()]
                check(x.dtype == numpy.float32 and numpy.array_equal(x, x_expected), where + " x")
                check(y.shape == (npoints,) and e.shape == (npoints,), where + " y, e sizes")
                check(numpy.all(e == 1.0), where + " e")
                check(text(g["spec_no"]) == "0" + " " * 9 and text(g["run_no"]) == "1" + " " * 9,
                      where + " spec_no, run_no")
                check(text(g["user_name"]) == "Theory".ljust(20) and text(g["inst_name"]) == "ZARN    ",
                      where + " user and instrument")
                check(text(g["xlabel"]) == "r / Angstrom".ljust(40), where + " xlabel")
                check(text(g["title"]) == (base + ".zarn : " + title)[:70].ljust(80), where + " title")
                check(re.fullmatch(r"\d\d-(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)-\d{4} "
                                   r"\d\d:\d\d:\d\d", text(g["time"])) is not None, where + " time")
                sym = "".join(s.ljust(2) for s in symbols)
                if p > 0:
                    label = "   RDF n%d-%d(r) / atoms per Angstrom" % (p, q)
                    history = "%s-%s : %s" % (symbols[p - 1].ljust(2), symbols[q - 1].ljust(2), sym)
                    # The pair block's values against the text file's block, record by record.
                    block = records[n * (npoints + 1):(n + 1) * (npoints + 1)]
                    check(all(close(float(a), r[0], 1e-6) for a, r in zip(x, block)), where + " x vs text")
                    check(all(close(float(a), r[1], 1e-6) for a, r in zip(y, block)), where + " y vs text")
                    check(block[-1] == (10.0, 0.0), where + " last text record")
                    slot8 = counts[q - 1] / volume
                    slots = {4: c[p - 1], 5: c[q - 1], 6: p, 7: q, 8: slot8}
                else:
                    label = "Total RDF / barns per Angstrom"
                    history = "Total : " + sym
                    slots = {4: c[1], 5: c[1], 6: -1, 7: -1, 8: 0.01 * density * mean_b ** 2}
                slots.update({1: 5, 2: 2, 3: 1, 11: c[0], 12: c[1], 19: 2, 20: 1, 21: b[0], 22: b[1]})
                check(text(g["ylabel"]) == label.ljust(40), where + " ylabel %r" % text(g["ylabel"]))
                check(text(g["history"]) == history.ljust(200), where + " history")
                check(ut.shape == (30,), where + " ut size")
                for s in range(1, 31):
                    want = slots.get(s, 0.0)
                    # Slots from printed console values (6 to 8 digits) match to 1e-5.
                    check(close(float(ut[s - 1]), float(want), 1e-5),
                          "%s slot %d: %r, expected %r" % (where, s, float(ut[s - 1]), want))

        # A second .RDF run replaces the file: still five blocks.
        run(zarn, work, base, 1)
        with h5py.File(rdf, "r") as f:
            check(len(f) == 5, "after a second run the file holds %d blocks" % len(f))

    for what in failures:
        print("FAIL: " + what)
    print("FAIL" if failures else "PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
