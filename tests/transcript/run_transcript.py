#!/usr/bin/env python3
"""Runs one transcript test: a program, its replies on standard input, and the exact
console output, exit status and files that the run must leave behind.

Usage: run_transcript.py PROGRAM CASE_DIR SOURCE_DIR

A case folder holds:
  replies           what is typed at the console (bytes; may be absent: no input)
  files/            input files copied into a fresh working directory first (NAME.xz
                    is unpacked as NAME: large inputs are kept compressed)
  env               optional KEY=VALUE lines; @SRC@ is the source tree, @TMP@ the work dir
  expected/stdout   the console output; @TMP@ stands for the work directory's path
  expected/stderr   optional; compared when present (else standard error is ignored)
  expected/status   the exit status (0 when absent)
  expected/files/   every file the run writes or changes, byte for byte (@TMP@ stands for
                    the work directory's path, as in the console output)

After the run, the work directory must hold exactly the input files and the expected
files; an input file without an expected version must be unchanged.
"""
import os
import subprocess
import sys
import tempfile

from case_files import case_env, expected_status, read_inputs, read_tree, write_tree


def show_diff(what, expected, actual):
    import difflib
    e = expected.decode("utf-8", "replace").splitlines(keepends=True)
    a = actual.decode("utf-8", "replace").splitlines(keepends=True)
    sys.stdout.write("--- %s differs\n" % what)
    for line in difflib.unified_diff(e, a, "expected", "actual"):
        sys.stdout.write(repr(line) + "\n")


def main():
    prog, case, src = sys.argv[1], sys.argv[2], sys.argv[3]
    ok = True
    # The work directory's path appears in the console text (full file names), and
    # free-format records wrap at 80 columns, so its length must not depend on TMPDIR.
    with tempfile.TemporaryDirectory(prefix="kz_transcript_", dir="/tmp") as tmp:
        tmp = os.path.realpath(tmp)
        inputs = read_inputs(case)
        write_tree(tmp, inputs)
        env = case_env(case, tmp, src)
        replies = b""
        rp = os.path.join(case, "replies")
        if os.path.exists(rp):
            with open(rp, "rb") as f:
                replies = f.read()
        try:
            r = subprocess.run([prog], input=replies, cwd=tmp, env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        except subprocess.TimeoutExpired:
            print("FAIL: the program did not end within 20 s")
            return 1
        exp = os.path.join(case, "expected")
        stdout = r.stdout.replace(tmp.encode(), b"@TMP@")
        with open(os.path.join(exp, "stdout"), "rb") as f:
            want = f.read()
        if stdout != want:
            ok = False
            show_diff("stdout", want, stdout)
        ep = os.path.join(exp, "stderr")
        if os.path.exists(ep):
            with open(ep, "rb") as f:
                want = f.read()
            got = r.stderr.replace(tmp.encode(), b"@TMP@")
            if got != want:
                ok = False
                show_diff("stderr", want, got)
        status = expected_status(case)
        if r.returncode != status:
            ok = False
            print("--- exit status %d, expected %d" % (r.returncode, status))
            sys.stdout.write(r.stderr.decode("utf-8", "replace"))
        want_files = read_tree(os.path.join(exp, "files"))
        have = read_tree(tmp)
        for rel in sorted(set(have) | set(want_files) | set(inputs)):
            if rel in want_files:
                if rel not in have:
                    ok = False
                    print("--- file %s was not written" % rel)
                elif have[rel].replace(tmp.encode(), b"@TMP@") != want_files[rel]:
                    ok = False
                    show_diff("file " + rel, want_files[rel],
                              have[rel].replace(tmp.encode(), b"@TMP@"))
            elif rel in inputs:
                if have.get(rel) != inputs[rel]:
                    ok = False
                    print("--- input file %s was changed or removed" % rel)
            else:
                ok = False
                print("--- unexpected file %s was written" % rel)
    print("PASS" if ok else "FAIL")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
