#!/usr/bin/python3
"""Times the pair searches of zarn, plain loop against grid search, and two outside neighbour searches.

Usage: run_bench.py [--binary build/bench/bench_pairs] [--work bench_work] [--threads N]
                    [--memory-gb 12]

Makes the structure files (make_inputs.py) in the work directory, then runs every case in a
child process of its own and prints one table: seconds of the plain loop and of the grid
search, their ratio, whether the two gave the same result bits, and the peak resident
memory of each child. For case (a) it also times ASE's neighbor_list and pymatgen's
Structure.get_neighbor_list on the periodic cell with the same cut-off, each in a child
limited to --memory-gb of address space (a search that needs more is reported as not
fitting). Last, the grid search alone on the cube molecule, at 8 and at 64 threads: its
peak resident memory, which the search's chunks must keep bounded whatever the
arrangement of the atoms and the thread count. Benchmarks are run by hand; nothing here
is a test.
"""
import argparse
import os
import resource
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_inputs  # noqa: E402

# (label, search, structure file, layers, two numbers, weighted twin exists)
CASES = [
    ("(a) 2,304 atoms, L=1, rmax 30, dr 0.01", "histograms", "quartz_2304", 1, (30, 0.01), True),
    ("(b) 6,912 atoms, L=1, rmax 10, dr 0.01", "histograms", "quartz_6912", 1, (10, 0.01), True),
    ("(c) 187,920 atoms, L=0, rmax 10, dr 0.01", "histograms", "quartz_187920", 0, (10, 0.01),
     True),
    ("(d) distances, every model atom of (b), 1.5 2.5", "distances", "quartz_6912", 1, (1.5, 2.5),
     False),
]

OUTSIDE_CUTOFF = 30.0  # Angstrom, case (a)

# The cube molecule's histograms: range and bin width (Angstrom), and the thread counts.
CUBE_RANGE = (20, 0.01)
CUBE_THREADS = (8, 64)


def run_measured(argv, env=None, memory_bytes=None):
    """Runs argv in a child limited to memory_bytes of address space (if given); returns its
    standard output and error, exit status and peak resident memory in MiB (from wait4)."""
    def limit():
        if memory_bytes:
            resource.setrlimit(resource.RLIMIT_AS, (memory_bytes, memory_bytes))
    read_out, write_out = os.pipe()
    read_err, write_err = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(read_out)
        os.close(read_err)
        os.dup2(write_out, 1)
        os.dup2(write_err, 2)
        limit()
        try:
            os.execve(argv[0], argv, env if env is not None else os.environ)
        finally:
            os._exit(127)
    os.close(write_out)
    os.close(write_err)
    with os.fdopen(read_out) as f_out, os.fdopen(read_err) as f_err:
        out = f_out.read()
        err = f_err.read()
    _, status, usage = os.wait4(pid, 0)
    return out, err, os.waitstatus_to_exitcode(status), usage.ru_maxrss / 1024.0


def parse(out):
    fields = dict(item.split("=", 1) for item in out.split())
    return float(fields["seconds"]), fields["pairs"], fields["checksum"]


OUTSIDE_SCRIPT = r"""
import sys, time
sys.path.insert(0, {here!r})
import make_inputs
n1, n2, n3 = make_inputs.BLOCKS["quartz_2304"]
frac, numbers = [], []
for i in range(n1):
    for j in range(n2):
        for k in range(n3):
            for t, x, y, z in make_inputs.QUARTZ:
                frac.append(((x + i) / n1, (y + j) / n2, (z + k) / n3))
                numbers.append(8 if t == 1 else 14)
cell = (make_inputs.A * n1, make_inputs.A * n2, make_inputs.C * n3, 90.0, 90.0, 120.0)
tool = sys.argv[1]
if tool == "ase":
    from ase import Atoms
    from ase.geometry import cellpar_to_cell
    from ase.neighborlist import neighbor_list
    atoms = Atoms(numbers=numbers, scaled_positions=frac, cell=cellpar_to_cell(cell), pbc=True)
    start = time.perf_counter()
    i, j, d = neighbor_list("ijd", atoms, {cutoff})
    seconds, pairs = time.perf_counter() - start, len(i)
else:
    from pymatgen.core import Lattice, Structure
    structure = Structure(Lattice.from_parameters(*cell),
                          ["O" if n == 8 else "Si" for n in numbers], frac)
    start = time.perf_counter()
    centres, points, images, d = structure.get_neighbor_list({cutoff})
    seconds, pairs = time.perf_counter() - start, len(centres)
print("seconds=%.4f pairs=%d checksum=-" % (seconds, pairs))
"""


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default=os.path.join(HERE, "..", "build", "bench", "bench_pairs"))
    ap.add_argument("--work", default="bench_work")
    ap.add_argument("--threads", type=int, default=os.cpu_count())
    ap.add_argument("--memory-gb", type=float, default=12.0)
    args = ap.parse_args()
    binary = os.path.abspath(args.binary)
    os.makedirs(args.work, exist_ok=True)
    subprocess.run([sys.executable, os.path.join(HERE, "make_inputs.py"), args.work], check=True,
                   stdout=subprocess.DEVNULL)

    rows = []
    fast_a = None
    for label, search, name, layers, (x, y), has_weighted in CASES:
        for weighted in ((False, True) if has_weighted else (False,)):
            path = os.path.join(args.work, name + ("_w" if weighted else "") + ".zarn")
            results = {}
            for way, threads in (("plain", 0), ("fast", args.threads)):
                argv = [binary, search, path, str(layers), str(x), str(y), str(threads)]
                out, err, code, rss = run_measured(argv)
                if code != 0:
                    sys.exit(f"{' '.join(argv)} failed ({code}):\n{err}")
                seconds, pairs, checksum = parse(out)
                results[way] = (seconds, pairs, checksum, rss)
                print(f"  {label}{' weighted' if weighted else ''} {way}: {seconds:.4f} s",
                      file=sys.stderr)
            plain, fast = results["plain"], results["fast"]
            rows.append((label + (", weighted" if weighted else ""), plain, fast))
            if label.startswith("(a)") and not weighted:
                fast_a = fast

    outside = []
    for tool in ("ase", "pymatgen"):
        script = OUTSIDE_SCRIPT.format(here=HERE, cutoff=OUTSIDE_CUTOFF)
        out, err, code, rss = run_measured(["/usr/bin/python3", "-c", script, tool],
                                           memory_bytes=int(args.memory_gb * 2**30))
        if code == 0:
            outside.append((tool, parse(out), rss))
        else:
            why = "out of memory" if "MemoryError" in err else f"failed ({code})"
            outside.append((tool, None, f"{why} within {args.memory_gb:g} GiB"))
        print(f"  {tool}: {'done' if code == 0 else 'not run to the end'}", file=sys.stderr)

    cube = []
    cube_path = os.path.join(args.work, make_inputs.CUBE_MOLECULE + ".zarn")
    for threads in CUBE_THREADS:
        argv = [binary, "histograms", cube_path, "0", str(CUBE_RANGE[0]), str(CUBE_RANGE[1]),
                str(threads)]
        out, err, code, rss = run_measured(argv)
        if code != 0:
            sys.exit(f"{' '.join(argv)} failed ({code}):\n{err}")
        cube.append((threads, parse(out), rss))
        print(f"  cube molecule, {threads} threads: {cube[-1][1][0]:.4f} s", file=sys.stderr)

    print(f"Pair searches of zarn, plain loop (1 thread) and grid search ({args.threads} threads)")
    print(f"{'case':<52} {'plain s':>9} {'grid s':>8} {'ratio':>7} {'same bits':>9}"
          f" {'pairs':>10} {'plain MiB':>9} {'grid MiB':>8}")
    for label, plain, fast in rows:
        same = "yes" if plain[2] == fast[2] else "NO"
        print(f"{label:<52} {plain[0]:>9.3f} {fast[0]:>8.4f} {plain[0] / fast[0]:>7.1f}"
              f" {same:>9} {fast[1]:>10} {plain[3]:>9.0f} {fast[3]:>8.0f}")
    print()
    print(f"Case (a) against outside neighbour searches on the periodic cell, cut-off "
          f"{OUTSIDE_CUTOFF:g} A (grid search {fast_a[0]:.4f} s, {fast_a[1]} pairs)")
    print(f"{'search':<30} {'seconds':>9} {'pairs':>10} {'peak MiB':>9} {'grid faster by':>15}")
    for tool, result, rss in outside:
        name = "ASE neighbor_list" if tool == "ase" else "pymatgen get_neighbor_list"
        if result is None:
            print(f"{name:<30} {rss}")
        else:
            print(f"{name:<30} {result[0]:>9.3f} {result[1]:>10} {rss:>9.0f}"
                  f" {result[0] / fast_a[0]:>15.1f}")
    print()
    print(f"Grid search on the cube molecule ({make_inputs.CUBE_ATOMS:,} atoms, "
          f"{make_inputs.CUBE_SAMPLES} sampled origins alone, the rest in a "
          f"{make_inputs.CUBE_EDGE:g} A cube), rmax {CUBE_RANGE[0]}, dr {CUBE_RANGE[1]}")
    print(f"{'threads':>7} {'grid s':>8} {'checksum':>17} {'peak MiB':>9}")
    for threads, (seconds, _, checksum), rss in cube:
        print(f"{threads:>7} {seconds:>8.2f} {checksum:>17} {rss:>9.0f}")
    same = len({checksum for _, (_, _, checksum), _ in cube}) == 1
    print(f"same bits at every thread count: {'yes' if same else 'NO'}")


if __name__ == "__main__":
    main()
