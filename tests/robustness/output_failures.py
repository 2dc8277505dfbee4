#!/usr/bin/env python3
"""Output files that cannot be written: a read-only working directory and a file-size
limit (as on a full disk) while the analysis program writes its files.

Usage: output_failures.py ZARN CASE_DIR

CASE_DIR holds nacl.zarn and two reply scripts that run through every output of the
program: `replies_text` (the .RDF_ASC file) and `replies_rdf` (the .RDF file), then
.coords and the numbered .ana, .ban and .PAN files. Every run must end normally (status
0) with its last question asked, say clearly which file was not written and claim no
file as written that was not, and leave every file that was there before as it was,
except the one being replaced.
"""
import os
import resource
import shutil
import stat
import subprocess
import sys
import tempfile

LIMIT = 300  # bytes: zarn.tmp fits, every analysis file of the runs is larger
LAST_QUESTION = b" Give 2 to do another bond length range or 1 otherwise (1) > "
WRITTEN_LINES = [b"Distance analysis was written to file",
                 b"Bond angle analysis was written to file",
                 b"Analysis of polyhedral distortion was written to file"]
NOT_WRITTEN_LINES = [b" Distance analysis could not be written to file nacl.ana2\n",
                     b" Bond angle analysis could not be written to file nacl.ban1\n",
                     b" Analysis of polyhedral distortion could not be written to file nacl.PAN1\n"]
# Files present before every run: the new .ana file must take the number 2.
BYSTANDERS = {"nacl.ana1": b"an earlier distance analysis\n", "notes.txt": b"keep me\n"}


def snapshot(folder):
    return {name: open(os.path.join(folder, name), "rb").read() for name in os.listdir(folder)}


def run(zarn, folder, replies, limit=None, as_nobody=False, suppressions=None):
    env = dict(os.environ)
    if suppressions:
        # Under the leak checker: HDF5 keeps what it allocated for a file whose close
        # failed; that loss is the library's own.
        env["LSAN_OPTIONS"] = "suppressions=" + suppressions
    def setup():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        if as_nobody:
            os.setgid(65534)
            os.setuid(65534)
    return subprocess.run([zarn], input=replies, cwd=folder, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, preexec_fn=setup, timeout=60, env=env)


def main():
    zarn, case = sys.argv[1], sys.argv[2]
    failures = []

    def check(cond, what):
        if not cond:
            failures.append(what)

    with tempfile.TemporaryDirectory(prefix="kz_out_") as tmp:
        # A copy of the program that any user can run (for the run without root rights).
        prog = os.path.join(tmp, "zarn")
        shutil.copy(zarn, prog)
        os.chmod(tmp, 0o755)
        suppressions = os.path.join(tmp, "lsan.supp")
        with open(suppressions, "w") as f:
            f.write("leak:libhdf5\n")
        os.chmod(suppressions, 0o644)
        for script, outputs in (("replies_text", ["nacl.RDF_ASC", "nacl.coords"]),
                                ("replies_rdf", ["nacl.coords"])):
            replies = open(os.path.join(case, script), "rb").read()
            analysis_files = ["nacl.ana2", "nacl.ban1", "nacl.PAN1"]

            # 1. A file-size limit: every output file is cut at LIMIT bytes.
            work = os.path.join(tmp, script + "_limit")
            os.mkdir(work)
            shutil.copy(os.path.join(case, "nacl.zarn"), work)
            for name, data in BYSTANDERS.items():
                open(os.path.join(work, name), "wb").write(data)
            before = snapshot(work)
            r = run(prog, work, replies, limit=LIMIT, suppressions=suppressions)
            where = "%s under a file-size limit" % script
            check(r.returncode == 0, "%s: status %d, stderr %r" % (where, r.returncode, r.stderr[-300:]))
            check(r.stdout.endswith(LAST_QUESTION), "%s: the run did not reach its last question" % where)
            for name in outputs + analysis_files:
                line = b" ** ERROR: file " + name.encode() + b" is incomplete: File too large\n"
                check(line in r.stdout, "%s: no line on the incomplete %s" % (where, name))
            for line in WRITTEN_LINES:
                check(line not in r.stdout, "%s: %r claimed" % (where, line))
            for line in NOT_WRITTEN_LINES:
                check(line in r.stdout, "%s: no line %r" % (where, line))
            if script == "replies_rdf":
                check(b"quarndll: QF_PUT: file nacl.RDF: " in r.stderr and b"File too large" in r.stderr,
                      "%s: no line on the .RDF blocks that failed" % where)
            after = snapshot(work)
            for name, data in before.items():
                check(after.get(name) == data, "%s: %s was changed" % (where, name))
            check(after.get("zarn.tmp") == b"nacl\n", "%s: zarn.tmp not written" % where)

            # 2. A working directory that cannot be written to.
            work = os.path.join(tmp, script + "_read_only")
            os.mkdir(work)
            shutil.copy(os.path.join(case, "nacl.zarn"), work)
            for name, data in BYSTANDERS.items():
                open(os.path.join(work, name), "wb").write(data)
            os.chmod(work, 0o555)
            before = snapshot(work)
            # Root writes anywhere: the run then goes without root rights.
            r = run(prog, work, replies, as_nobody=os.geteuid() == 0, suppressions=suppressions)
            where = "%s in a read-only directory" % script
            check(r.returncode == 0, "%s: status %d, stderr %r" % (where, r.returncode, r.stderr[-300:]))
            check(r.stdout.endswith(LAST_QUESTION), "%s: the run did not reach its last question" % where)
            reports = r.stdout.count(b" ** Error in open_new_file **\n")
            # zarn.tmp and every text file of the run.
            expected = 1 + len(outputs) + len(analysis_files)
            check(reports == expected, "%s: %d open failures reported, %d expected" % (where, reports, expected))
            for line in WRITTEN_LINES:
                check(line not in r.stdout, "%s: %r claimed" % (where, line))
            for line in NOT_WRITTEN_LINES:
                check(line in r.stdout, "%s: no line %r" % (where, line))
            if script == "replies_rdf":
                check(b"quarndll: " in r.stderr, "%s: no line on the .RDF file" % where)
            check(snapshot(work) == before, "%s: the directory's files changed" % where)
            os.chmod(work, 0o755)

    for f in failures:
        print("FAIL " + f)
    print("%d passed, %d failed" % (4 - len({f.split(":")[0] for f in failures}),
                                      len({f.split(":")[0] for f in failures})))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
