#!/usr/bin/env python3
"""Runs of the analysis program ended by a signal: nothing they leave is half-written.

Usage: interrupted_runs.py ZARN CASE_DIR

CASE_DIR holds nacl.zarn and `replies_rdf`, which runs the analysis program through every
output, its polyhedral distortion with pauses.

1. At the pause " Press CR to continue", while nacl.PAN1 is being written: SIGINT, or the
   console read by a pipe that closes (the run goes on to the next pause, where the
   console write raises SIGPIPE). The run ends by that signal; nacl.PAN1 does not exist
   (it was not complete), no staging file is left, and every file that does exist equals
   that of a complete run.
2. SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGXCPU while a 9.9 MB nacl.coords is written over
   an older one: the run ends by that signal, no staging file is left, and nacl.coords
   holds the older content (or, had the signal come after the file took its name, the
   complete new one).
3. Two copies of SIGTERM, or of SIGINT, sent back to back while the 8 MB nacl.ana1 of a
   distance pass is staged, at 1 and at 4 threads (the second copy may come while the
   first one's cleanup runs, or be taken by a search thread): the run ends by that signal,
   no staging file is left, and nacl.ana1, if it exists, is a complete run's.
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from checks import Checks, files_of, read_until

TIMEOUT = 60  # seconds for one run
PAUSE = b" Press CR to continue (or other for continuous)"
# 13 layers of cells around the origin cell (157,464 atoms), no distribution functions,
# the .coords file, no further analysis.
COORDS_REPLIES = b"nacl\n\n13\n2\n2\n1\n1\n1\n"
OLD_COORDS = b"an earlier .coords file\n"
ATTEMPTS = 5  # runs tried before the signal must have come while .coords was written
# 6 layers of cells, no distribution functions, no .coords, one distance pass (2.82 +/- 0.1 A
# from every atom) to nacl.ana1, nothing more.
ANA_REPLIES = b"nacl\n\n6\n2\n1\n2\n2.82 0.1\n2\n1\n1\n1\n1\n1\n1\n"
# Runs of each case of two copies. A handler that let the second copy end the run during
# its cleanup left a staging file in 37 to 98 runs of 100 here (fewest on a loaded
# machine); at 1 in 10, 100 runs would still find it but for a chance of 3 in 100,000.
TWICE_RUNS = 100


def without_core():
    """In the child: no core file in the run's folder from SIGQUIT or SIGXCPU."""
    _, hard = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (0, hard))


def new_folder(tmp, name, zarn_file):
    work = os.path.join(tmp, name)
    os.mkdir(work)
    with open(os.path.join(work, "nacl.zarn"), "wb") as f:
        f.write(zarn_file)
    return work


def ended(proc):
    try:
        return proc.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None


def signalled_while_staged(zarn, work, replies, staged, sig, copies=1, threads=None):
    """Runs the analysis program in `work` on `replies` and sends it `copies` of `sig`, back
    to back, once a staging file of `staged` exists. Returns whether they were sent (not
    when the run ended first) and the run's status."""
    env = dict(os.environ)
    if threads is not None:
        env["ZARN_THREADS"] = str(threads)
    proc = subprocess.Popen([zarn], cwd=work, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=env, preexec_fn=without_core)
    proc.stdin.write(replies)
    proc.stdin.close()
    deadline = time.monotonic() + TIMEOUT
    sent = False
    while proc.poll() is None and time.monotonic() < deadline:
        if any(n.startswith(staged + ".") for n in os.listdir(work)):
            for _ in range(copies):
                os.kill(proc.pid, sig)
            sent = True
            break
    return sent, ended(proc)


def at_the_pause(zarn, tmp, zarn_file, replies, checks):
    # The files of a complete run; the .RDF file holds the time of its writing.
    reference = new_folder(tmp, "complete", zarn_file)
    subprocess.run([zarn], input=replies, cwd=reference, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=TIMEOUT, check=True)
    complete = files_of(reference)
    lines = replies.splitlines(keepends=True)
    # The polyhedra: 2 (analyse), 6 (octahedra); then "x" would answer the pause.
    cut = len(lines) - 2
    assert lines[cut] == b"x\n", lines[cut:]
    for what, sig in (("SIGINT at the pause", signal.SIGINT),
                      ("console pipe closed at the pause", signal.SIGPIPE)):
        work = new_folder(tmp, what.replace(" ", "_"), zarn_file)
        proc = subprocess.Popen([zarn], cwd=work, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        proc.stdin.write(b"".join(lines[:cut]))
        proc.stdin.flush()
        seen = read_until(proc, PAUSE, TIMEOUT)
        checks.check(seen.endswith(PAUSE), what, "the run did not wait at the pause")
        if sig == signal.SIGINT:
            proc.send_signal(sig)
        else:
            # On to the next page; its pause writes to the closed pipe.
            proc.stdout.close()
            proc.stdin.write(b"\n")
            proc.stdin.flush()
        status = ended(proc)
        checks.check(status == -sig, what, "status %r, not killed by %s" % (status, sig.name))
        left = files_of(work)
        checks.check("nacl.PAN1" not in left, what, "nacl.PAN1 was left")
        for name, data in left.items():
            if name != "nacl.RDF":
                checks.check(data == complete.get(name), what, "%s is not as a complete run's" % name)
        checks.check(set(left) <= set(complete), what,
                     "files left beside the outputs: %s" % sorted(set(left) - set(complete)))


def while_coords_written(zarn, tmp, zarn_file, checks):
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGXCPU):
        what = "%s while nacl.coords is written" % sig.name
        caught = False
        for attempt in range(ATTEMPTS):
            work = new_folder(tmp, "coords_%s_%d" % (sig.name, attempt), zarn_file)
            with open(os.path.join(work, "nacl.coords"), "wb") as f:
                f.write(OLD_COORDS)
            caught, status = signalled_while_staged(zarn, work, COORDS_REPLIES, "nacl.coords", sig)
            if not caught:
                continue
            checks.check(status == -sig, what, "status %r, not killed by %s" % (status, sig.name))
            left = files_of(work)
            checks.check(set(left) <= {"nacl.zarn", "nacl.coords", "zarn.tmp"}, what,
                         "files left: %s" % sorted(left))
            coords = left.get("nacl.coords", b"")
            checks.check(coords == OLD_COORDS or coords.count(b"\n") == 157464 + 3, what,
                         "nacl.coords is neither the old file nor a complete one")
            break
        checks.check(caught, what, "the run never wrote nacl.coords long enough to be signalled")


def twice_while_ana_staged(zarn, tmp, zarn_file, checks):
    reference = new_folder(tmp, "ana_complete", zarn_file)
    subprocess.run([zarn], input=ANA_REPLIES, cwd=reference, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=TIMEOUT, check=True)
    complete = files_of(reference)
    for threads in (1, 4):
        for sig in (signal.SIGTERM, signal.SIGINT):
            what = "two copies of %s while nacl.ana1 is staged, at %d thread%s" % (
                sig.name, threads, "" if threads == 1 else "s")
            signalled = 0
            faults = []  # what each run that failed shows, one line a run
            for run in range(TWICE_RUNS):
                work = new_folder(tmp, "twice_%s_%d_%d" % (sig.name, threads, run), zarn_file)
                sent, status = signalled_while_staged(zarn, work, ANA_REPLIES, "nacl.ana1", sig,
                                                      copies=2, threads=threads)
                if not sent:
                    continue
                signalled += 1
                wrong = [n for n, data in sorted(files_of(work).items()) if data != complete.get(n)]
                if status != -sig or wrong:
                    faults.append("run %d: status %r, files not as a complete run's: %s"
                                  % (run, status, wrong))
                shutil.rmtree(work)
            checks.check(not faults, what, "%d of %d runs failed; %s"
                         % (len(faults), signalled, "; ".join(faults[:3])))
            # A run that ended before it was signalled shows nothing; most must not.
            checks.check(signalled >= TWICE_RUNS * 9 // 10, what,
                         "only %d runs of %d were signalled" % (signalled, TWICE_RUNS))


def main():
    zarn, case = sys.argv[1:3]
    with open(os.path.join(case, "nacl.zarn"), "rb") as f:
        zarn_file = f.read()
    with open(os.path.join(case, "replies_rdf"), "rb") as f:
        replies = f.read()
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="kz_signal_") as tmp:
        at_the_pause(zarn, tmp, zarn_file, replies, checks)
        while_coords_written(zarn, tmp, zarn_file, checks)
        twice_while_ana_staged(zarn, tmp, zarn_file, checks)
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
