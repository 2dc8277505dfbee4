#!/usr/bin/env python3
"""End of console input at every question of complete scripted runs.

Usage: end_of_input.py PROGRAM SOURCE_DIR CASES_DIR [CASES_DIR ...]

A case folder holds `replies`, `files/` and optionally `env` and `expected/status`, as
for the transcript tests. Every case that ends normally (status 0) is a complete scripted
run; the replies given in full must end it normally. Its
replies are cut after each reply line in turn (0 lines, 1 line, ... all but the last), so
that the next question meets the end of input. Every cut must end the run with status 2
and the run-time message on standard error. The property is that no cut hangs: a cut
takes milliseconds, so a run still going after a minute, far beyond what a loaded machine
or a sanitizer build needs, has looped. No input file of the case may disappear.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "transcript"))
from case_files import case_env, expected_status, read_inputs, write_tree  # noqa: E402

MESSAGE = b"** Run-time error: end of input while waiting for a reply\n"
LIMIT = 60.0  # seconds: only a run that hangs gets there


def run_cut(prog, case, src, inputs, replies):
    """Runs the program on `replies`; returns (status or None on time-out, stderr, lost)."""
    with tempfile.TemporaryDirectory(prefix="kz_eof_") as tmp:
        tmp = os.path.realpath(tmp)
        write_tree(tmp, inputs)
        env = case_env(case, tmp, src)
        status, err = None, b""
        try:
            r = subprocess.run([prog], input=replies, cwd=tmp, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               timeout=LIMIT)
            status, err = r.returncode, r.stderr
        except subprocess.TimeoutExpired:
            pass
        lost = [rel for rel in inputs if not os.path.exists(os.path.join(tmp, rel))]
        return status, err, lost


def main():
    prog, src, roots = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures = 0
    cuts = 0
    cases = 0
    folders = sorted((name, os.path.join(root, name)) for root in roots
                     for name in os.listdir(root))
    for name, case in folders:
        rp = os.path.join(case, "replies")
        if not os.path.isdir(case) or not os.path.exists(rp) or expected_status(case) != 0:
            continue
        with open(rp, "rb") as f:
            lines = f.read().splitlines(keepends=True)
        inputs = read_inputs(case)
        cases += 1
        status, err, _lost = run_cut(prog, case, src, inputs, b"".join(lines))
        if status != 0:
            failures += 1
            print("FAIL %s: the complete run ended with status %r, stderr %r"
                  % (name, status, err[-200:]))
        for k in range(len(lines)):
            cuts += 1
            status, err, lost = run_cut(prog, case, src, inputs, b"".join(lines[:k]))
            where = "%s, replies cut after %d line(s)" % (name, k)
            if status is None:
                failures += 1
                print("FAIL %s: still running after %.0f s" % (where, LIMIT))
            elif status != 2 or not err.endswith(MESSAGE):
                failures += 1
                print("FAIL %s: status %d, stderr %r" % (where, status, err[-200:]))
            if lost:
                failures += 1
                print("FAIL %s: input files lost: %s" % (where, ", ".join(lost)))
    if cases == 0:
        print("FAIL: no complete scripted run found under %s" % " ".join(roots))
        return 1
    print("%d cuts of %d scripted runs: %d failed" % (cuts, cases, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
