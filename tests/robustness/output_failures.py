#!/usr/bin/env python3
"""Output files that cannot be written, and files that other processes hold or make
meanwhile, for both programs.

Usage: output_failures.py ZARN KADRO CASE_DIR SOURCE_DIR

CASE_DIR holds nacl.zarn and two reply scripts that run the analysis program through
every output: `replies_text` (the .RDF_ASC file) and `replies_rdf` (the .RDF file), then
.coords and the numbered .ana, .ban and .PAN files. SOURCE_DIR gives the converter's
bundled example (examples/nacl.cif and its ordering list).

1. A file-size limit (as on a full disk) and a read-only working directory, for each
   program: the run goes on to its end, names every file that was not written, claims
   none as written, ends with status 1 and leaves every file as it was (the remembered
   input too), with no empty, partial or staging file beside them.
2. A reader holding nacl.RDF open in another process while the analysis program writes
   it again: the new file replaces it whole (the reader still reads its old blocks), or,
   when it cannot be written, the old file stays byte for byte and the run says so.
3. Two runs in one directory, one waiting at a question after its distance-analysis file
   number was chosen while the other writes that number: neither replaces the other's
   files, and each announces the names it wrote.
4. FIFOs named nacl.RDF_ASC and nacl.coords: refused at once with the open report. FIFOs
   named zarn.tmp and kadro.tmp, the remembered inputs: not waited for at start-up (no
   remembered default), refused with the open report when they are written.
5. The console report lost: standard output on a full device (/dev/full) or closed. Each
   program writes its files as a run with a console does, says on standard error that
   standard output was not written, and ends with status 1.
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "transcript"))
from case_files import write_tree  # noqa: E402
from checks import Checks, files_of, read_until, snapshot  # noqa: E402

LIMIT = 300  # bytes: zarn.tmp fits, every analysis file of the runs is larger
KADRO_LIMIT = 50  # bytes: smaller than kadro.tmp and every file the converter writes
TIMEOUT = 60  # seconds for one run; a run that waits on a FIFO would take them all
LAST_QUESTION = b" Give 2 to do another bond length range or 1 otherwise (1) > "
ORIGIN_QUESTION = b" 1 to only consider origin atoms in the origin cell (1) > "
WRITTEN_LINES = [b"Distance analysis was written to file",
                 b"Bond angle analysis was written to file",
                 b"Analysis of polyhedral distortion was written to file"]
NOT_WRITTEN_LINES = [b" Distance analysis could not be written to file nacl.ana2\n",
                     b" Bond angle analysis could not be written to file nacl.ban1\n",
                     b" Analysis of polyhedral distortion could not be written to file nacl.PAN1\n"]
OPEN_REPORT = b" ** Error in open_new_file **\n"
RDF_LIBRARY_FAILED = (b" ** ERROR: file nacl.RDF was not written: the library reported the "
                      b"failure on standard error\n")
# Files present before every run: the new .ana file must take the number 2, and the
# earlier outputs must stay whole when their new versions cannot be written.
BYSTANDERS = {"nacl.ana1": b"an earlier distance analysis\n", "notes.txt": b"keep me\n",
              "nacl.RDF_ASC": b"an earlier .RDF_ASC file\n", "nacl.coords": b"earlier coords\n",
              "nacl.RDF": b"an earlier .RDF file\n", "zarn.tmp": b"quartz\n"}
KADRO_REPLIES = b"\n2\nnacl\n\n\n1\n\n\n\n"  # CIF input, nacl, ATOMS file, .urms file
KADRO_BYSTANDERS = {"kadro.tmp": b"2 2 quartz\n", "nacl.zarn": b"an earlier structure file\n"}
# A reader of nacl.RDF in another process: opens it, says so, waits for a line, then
# reads every block's values and prints them.
READER = r"""
import sys, h5py
f = h5py.File(sys.argv[1], "r")
print("open", flush=True)
sys.stdin.readline()
for name in sorted(f):
    print(name, repr(f[name]["y"][:].tobytes()), flush=True)
"""


def too_large(name):
    """The line naming a file that the file-size limit kept from being written."""
    return b" ** ERROR: file " + name.encode() + b" was not written: File too large\n"


def fifo_report(path):
    """The start of the open report on a FIFO that open_new_file refuses, quietly asked."""
    return OPEN_REPORT + b" I/O status (errno value, see errno(3)) = 22\n File = " + path + b"\n"


def blocks(path):
    """The blocks of an .RDF file as {name: y bytes}, read in this process."""
    r = subprocess.run([sys.executable, "-c", READER, path], input=b"\n",
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT)
    lines = r.stdout.decode().splitlines()[1:]
    return dict(line.split(" ", 1) for line in lines)


def setup_for(limit, as_nobody):
    def setup():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        if as_nobody:
            os.setgid(65534)
            os.setuid(65534)
    return setup


class Runs(Checks):
    def __init__(self, zarn, kadro, case, src, tmp):
        super().__init__()
        self.case, self.src, self.tmp = case, src, tmp
        # Copies of the programs that any user can run (for the runs without root rights).
        self.zarn = shutil.copy(zarn, os.path.join(tmp, "zarn"))
        self.kadro = shutil.copy(kadro, os.path.join(tmp, "kadro"))
        os.chmod(tmp, 0o755)
        self.env = dict(os.environ)
        # The ordering list too, beside them: the source tree may be closed to other users.
        ordering = os.path.join(tmp, "ordering")
        os.mkdir(ordering)
        os.chmod(shutil.copy(os.path.join(src, "examples", "kadro.dat"), ordering), 0o644)
        os.chmod(ordering, 0o755)
        self.env["G_F"] = ordering + "/"
        # Under the leak checker: HDF5 keeps what it allocated for a file whose close
        # failed; that loss is the library's own.
        supp = os.path.join(tmp, "lsan.supp")
        with open(supp, "w") as f:
            f.write("leak:libhdf5\n")
        os.chmod(supp, 0o644)
        self.env["LSAN_OPTIONS"] = "suppressions=" + supp

    def folder(self, name, files):
        work = os.path.join(self.tmp, name)
        os.mkdir(work)
        write_tree(work, files)
        return work

    def replies(self, script):
        with open(os.path.join(self.case, script), "rb") as f:
            return f.read()

    def run(self, prog, work, replies, limit=None, as_nobody=False):
        try:
            return subprocess.run([prog], input=replies, cwd=work, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, preexec_fn=setup_for(limit, as_nobody),
                                  timeout=TIMEOUT, env=self.env)
        except subprocess.TimeoutExpired:
            return None

    def run_failing(self, prog, work, replies, kind, limit):
        """Runs `prog` in `work` under a file-size limit of `limit` bytes (kind "limit") or
        with `work` read-only (kind "read_only")."""
        if kind == "limit":
            return self.run(prog, work, replies, limit=limit)
        os.chmod(work, 0o555)
        # Root writes anywhere: the run then goes without root rights.
        r = self.run(prog, work, replies, as_nobody=os.geteuid() == 0)
        os.chmod(work, 0o755)
        return r

    def ended(self, r, where, status):
        self.check(r is not None, where, "the run did not end within %d s" % TIMEOUT)
        if r is None:
            return False
        self.check(r.returncode == status, where,
                   "status %d, stderr %r" % (r.returncode, r.stderr[-300:]))
        return True

    # 1. The analysis program under a file-size limit and in a read-only directory.
    def zarn_failures(self):
        for script, outputs in (("replies_text", ["nacl.RDF_ASC", "nacl.coords"]),
                                ("replies_rdf", ["nacl.coords"])):
            replies = self.replies(script)
            for kind in ("limit", "read_only"):
                where = "zarn %s %s" % (script, kind)
                work = self.folder("%s_%s" % (script, kind), BYSTANDERS)
                shutil.copy(os.path.join(self.case, "nacl.zarn"), work)
                before = snapshot(work)
                r = self.run_failing(self.zarn, work, replies, kind, LIMIT)
                if not self.ended(r, where, 1):
                    continue
                out = r.stdout
                self.check(out.endswith(LAST_QUESTION), where, "the last question was not reached")
                for line in WRITTEN_LINES:
                    self.check(line not in out, where, "%r claimed" % line)
                for line in NOT_WRITTEN_LINES:
                    self.check(line in out, where, "no line %r" % line)
                self.check(b"Number of output blocks" not in out, where, ".RDF blocks claimed")
                after = snapshot(work)
                if kind == "limit":
                    for name in outputs + ["nacl.ana2", "nacl.ban1", "nacl.PAN1"]:
                        self.check(too_large(name) in out, where, "no line on the lost %s" % name)
                    if script == "replies_rdf":
                        self.check(RDF_LIBRARY_FAILED in out, where, "no line on the lost .RDF")
                        self.check(b"quarndll: QF_PUT: file nacl.RDF." in r.stderr
                                   and b"File too large" in r.stderr, where,
                                   "no library line on the .RDF blocks that failed")
                    before["zarn.tmp"] = b"nacl\n"  # the one file small enough
                else:
                    # zarn.tmp and every text file of the run.
                    reports = out.count(OPEN_REPORT)
                    expected = 1 + len(outputs) + 3
                    self.check(reports == expected, where,
                               "%d open failures reported, %d expected" % (reports, expected))
                    if script == "replies_rdf":
                        self.check(b" ** ERROR: file nacl.RDF was not written: Permission denied\n"
                                   in out, where, "no line on the refused .RDF")
                        self.check(b"quarndll" not in r.stderr, where, "the library was called")
                self.check(after == before, where, "files changed: %s" % sorted(
                    n for n in set(after) | set(before) if after.get(n) != before.get(n)))

    # 1. The converter on its bundled example, likewise.
    def kadro_failures(self):
        files = dict(KADRO_BYSTANDERS)
        with open(os.path.join(self.src, "examples", "nacl.cif"), "rb") as f:
            files["nacl.cif"] = f.read()
        for kind in ("limit", "read_only"):
            where = "kadro %s" % kind
            work = self.folder("kadro_" + kind, files)
            before = snapshot(work)
            r = self.run_failing(self.kadro, work, KADRO_REPLIES, kind, KADRO_LIMIT)
            if not self.ended(r, where, 1):
                continue
            out = r.stdout
            self.check(b"Mean square distance variation" in out, where, "the run did not go on")
            if kind == "limit":
                for name in (os.path.join(work, "kadro.tmp"), "nacl.zarn", "nacl.atm", "nacl.urms"):
                    self.check(too_large(name) in out, where, "no line on the lost %s" % name)
            else:
                reports = out.count(OPEN_REPORT)
                self.check(reports == 4, where, "%d open failures reported, 4 expected" % reports)
            self.check(snapshot(work) == before, where, "the directory's files changed")

    # 2. A reader holds nacl.RDF open while the analysis program writes it again.
    def held_rdf(self):
        replies = self.replies("replies_rdf")
        work = self.folder("held_rdf", {})
        shutil.copy(os.path.join(self.case, "nacl.zarn"), work)
        r = self.run(self.zarn, work, replies)
        if not self.ended(r, "first .RDF", 0):
            return
        rdf = os.path.join(work, "nacl.RDF")
        first = blocks(rdf)
        # Two types and no total: four blocks.
        self.check(len(first) == 4, "first .RDF", "%d blocks" % len(first))
        for kind in ("replaced", "limit"):
            where = "held .RDF " + kind
            # The rerun differs from the first run in its range, so the new blocks differ.
            changed = replies.replace(b"\n\n\n\n", b"\n\n8 0.02\n\n", 1)
            self.check(changed != replies, where, "the replies were not changed")
            old = open(rdf, "rb").read()
            reader = subprocess.Popen([sys.executable, "-c", READER, rdf], stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            try:
                self.check(reader.stdout.readline() == b"open\n", where, "the reader did not open")
                r = self.run(self.zarn, work, changed,
                             limit=5000 if kind == "limit" else None)
                out, _ = reader.communicate(b"\n", timeout=TIMEOUT)
            finally:
                if reader.poll() is None:
                    reader.kill()
                    reader.wait()
            held = dict(line.split(" ", 1) for line in out.decode().splitlines())
            self.check(held == first, where, "the reader did not read its old blocks")
            if not self.ended(r, where, 0 if kind == "replaced" else 1):
                continue
            after = blocks(rdf)
            if kind == "replaced":
                self.check(b" Number of output blocks =   4\n" in r.stdout, where, "blocks not claimed")
                self.check(set(after) == set(first) and all(after[b] != first[b] for b in first),
                           where, "the new file does not hold every new block")
                first = after
            else:
                self.check(open(rdf, "rb").read() == old, where, "the old file was changed")
                self.check(RDF_LIBRARY_FAILED in r.stdout, where, "no line on the lost .RDF")
                self.check(b"Number of output blocks" not in r.stdout, where, "blocks claimed")
            leftovers = sorted(n for n in os.listdir(work) if n.startswith("nacl.RDF."))
            self.check(not leftovers, where, "staging files left: %s" % leftovers)

    # 3. Run A chooses nacl.ana1 and waits at a question; run B writes nacl.ana1 whole;
    # then A goes on.
    def interleaved(self):
        where = "two runs"
        lines = self.replies("replies_text").splitlines(keepends=True)
        cut = lines.index(b"2.5 0.3\n") + 1  # A has given its distance range
        work = self.folder("two_runs", {})
        shutil.copy(os.path.join(self.case, "nacl.zarn"), work)
        a = subprocess.Popen([self.zarn], cwd=work, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=self.env)
        try:
            a.stdin.write(b"".join(lines[:cut]))
            a.stdin.flush()
            seen = read_until(a, ORIGIN_QUESTION, TIMEOUT)
            self.check(seen.endswith(ORIGIN_QUESTION), where, "run A did not wait at its question")
            b = self.run(self.zarn, work, b"".join(lines))
            rest, _ = a.communicate(b"".join(lines[cut:]), timeout=TIMEOUT)
        finally:
            if a.poll() is None:
                a.kill()
                a.wait()
        out_a = seen + rest
        if not self.ended(b, where + " B", 0):
            return
        self.check(a.returncode == 0, where, "run A ended with status %d" % a.returncode)
        for run, out, n in (("A", out_a, b"2"), ("B", b.stdout, b"1")):
            for line in (b" Writing distance analysis to file nacl.ana" + n + b"\n",
                         b" Distance analysis was written to file nacl.ana" + n + b"\n",
                         b" Bond angle analysis was written to file nacl.ban" + n + b"\n",
                         b" Analysis of polyhedral distortion was written to file nacl.PAN" + n + b"\n"):
                self.check(line in out, where, "run %s: no line %r" % (run, line))
        files = snapshot(work)
        for stem in ("nacl.ana", "nacl.ban", "nacl.PAN"):
            self.check(files.get(stem + "1") is not None and files.get(stem + "1") == files.get(stem + "2"),
                       where, "%s1 and %s2 are not both whole" % (stem, stem))
            self.check(stem + "3" not in files, where, "%s3 written" % stem)

    # 4. FIFOs under the names of the text files and of the remembered inputs.
    def fifos(self):
        where = "FIFOs"
        work = self.folder("fifos", {})
        shutil.copy(os.path.join(self.case, "nacl.zarn"), work)
        names = ("nacl.RDF_ASC", "nacl.coords", "zarn.tmp")
        for name in names:
            os.mkfifo(os.path.join(work, name))
        r = self.run(self.zarn, work, self.replies("replies_text"))
        if not self.ended(r, where, 1):
            return
        path = os.path.realpath(work).encode() + b"/"
        for name in (b"nacl.RDF_ASC", b"nacl.coords"):
            report = (b" File found : " + path + name + b"\n" + OPEN_REPORT +
                      b" I/O status (errno value, see errno(3)) = 22\n")
            self.check(report in r.stdout, where, "no open report for %s" % name.decode())
        self.check(fifo_report(path + b"zarn.tmp") in r.stdout, where, "no open report for zarn.tmp")
        self.check(r.stdout.endswith(LAST_QUESTION), where, "the last question was not reached")
        self.check(all(os.path.exists(os.path.join(work, n)) and not os.path.isfile(os.path.join(work, n))
                       for n in names), where, "a FIFO was replaced")

        where = "FIFO kadro.tmp"
        work = self.folder("fifo_kadro", {})
        shutil.copy(os.path.join(self.src, "examples", "nacl.cif"), work)
        os.mkfifo(os.path.join(work, "kadro.tmp"))
        r = self.run(self.kadro, work, KADRO_REPLIES)
        if not self.ended(r, where, 1):
            return
        self.check(b"Mean square distance variation" in r.stdout, where, "the run did not go on")
        self.check(fifo_report(os.path.realpath(work).encode() + b"/kadro.tmp") in r.stdout, where,
                   "no open report for kadro.tmp")
        self.check(not os.path.isfile(os.path.join(work, "kadro.tmp")), where, "the FIFO was replaced")


    # 5. Standard output that cannot be written: on a full device, or closed.
    def console_lost(self):
        with open(os.path.join(self.src, "examples", "nacl.cif"), "rb") as f:
            kadro_files = {"nacl.cif": f.read()}
        with open(os.path.join(self.case, "nacl.zarn"), "rb") as f:
            zarn_files = {"nacl.zarn": f.read()}
        for prog, files, replies in ((self.zarn, zarn_files, self.replies("replies_rdf")),
                                     (self.kadro, kadro_files, KADRO_REPLIES)):
            name = os.path.basename(prog)
            reference = self.folder(name + "_console", files)
            r = self.run(prog, reference, replies)
            if not self.ended(r, name + " with a console", 0):
                continue
            complete = files_of(reference)
            for kind, reason in (("full", b"No space left on device"),
                                 ("closed", b"Bad file descriptor")):
                where = "%s, standard output %s" % (name, kind)
                work = self.folder("%s_console_%s" % (name, kind), files)
                with open("/dev/full", "wb") as full:
                    try:
                        r = subprocess.run(
                            [prog], input=replies, cwd=work, stderr=subprocess.PIPE,
                            stdout=full if kind == "full" else None, timeout=TIMEOUT,
                            env=self.env, preexec_fn=(lambda: os.close(1)) if kind == "closed" else None)
                    except subprocess.TimeoutExpired:
                        r = None
                if not self.ended(r, where, 1):
                    continue
                self.check(r.stderr.endswith(b"** ERROR: standard output was not written: " +
                                             reason + b"\n"), where, "stderr %r" % r.stderr[-200:])
                written = files_of(work)
                self.check(set(written) == set(complete), where, "files %s" % sorted(written))
                for n, data in written.items():
                    if n != "nacl.RDF":
                        self.check(data == complete.get(n), where, "%s differs from a run with a console" % n)


def main():
    zarn, kadro, case, src = sys.argv[1:5]
    with tempfile.TemporaryDirectory(prefix="kz_out_") as tmp:
        runs = Runs(zarn, kadro, case, src, tmp)
        runs.zarn_failures()
        runs.kadro_failures()
        runs.held_rdf()
        runs.interleaved()
        runs.fifos()
        runs.console_lost()
    return runs.report()


if __name__ == "__main__":
    sys.exit(main())
