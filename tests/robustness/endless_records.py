#!/usr/bin/env python3
"""Inputs without an end: a console or an input file that never ends its line, and input
files that never end; and a large CIF file.

Usage: endless_records.py KADRO ZARN SOURCE_DIR ADDRESS_SPACE_MIB

Each run reads /dev/zero where it expects one record: the console, or a file that is a
symbolic link to /dev/zero (the remembered-input files, a structure file, a CIF or .xref
file, the element ordering list); or /dev/urandom, records without end, as a CIF or .xref
file. Each must end within its time with the expected status and message, never be
killed: a console reply past the limit is a run-time error (status 2), a file record or
a whole file past its limit an error stop (status 1) with the file named on the console.
A remembered-input file only offers defaults: one that is a device is not read, and the
run goes on to its first question (where the empty console ends it, status 2). The runs
have an address-space limit of ADDRESS_SPACE_MIB (0: none, for a build whose sanitizer
reserves more address space than that), and the peak resident memory of every run must
stay within PEAK_LIMIT_MIB (the longest record kept is 16 MiB). So must a run on a CIF file
of 12 MB, rock salt followed by 6,000,000 comment records: its records are held compactly
(a record held as a string of its own would cost some 40 bytes beyond its text).
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

TIME_LIMIT = 60  # seconds; a bounded read of /dev/zero takes well under one, of
                 # /dev/urandom a few
PEAK_LIMIT_MIB = 256  # resident memory of one run: the longest record kept is 16 MiB
# A sanitizer build keeps freed memory out of use (256 MiB by default) to catch a use after
# the free; so much kept would hide what the run itself holds, so these runs keep 16 MiB.
SANITIZER_QUARANTINE = "quarantine_size_mb=16"
REPLY_LIMIT = 4 << 20
RECORD_LIMIT = 16 << 20
FILE_LIMIT = 256 << 20
REPLY_ERROR = b"** Run-time error: a reply is longer than %d characters\n" % REPLY_LIMIT
END_OF_INPUT = b"** Run-time error: end of input while waiting for a reply\n"


def record_error(name):
    return b" ** ERROR: a record of %s is longer than %d characters\n" % (name.encode(), RECORD_LIMIT)


def file_error(name):
    return b" ** ERROR: file %s is longer than %d characters\n" % (name.encode(), FILE_LIMIT)


def run(prog, folder, stdin, address_mib):
    """Runs prog in folder; returns (status or None after the time limit, stdout, stderr,
    peak resident MiB of this run)."""
    def limit():
        if address_mib > 0:
            size = address_mib << 20
            resource.setrlimit(resource.RLIMIT_AS, (size, size))

    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), SANITIZER_QUARANTINE]))
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        if isinstance(stdin, bytes):
            source = tempfile.TemporaryFile()
            source.write(stdin)
            source.seek(0)
        else:
            source = open(stdin, "rb")
        with source:
            p = subprocess.Popen([prog], stdin=source, stdout=out, stderr=err, cwd=folder,
                                 preexec_fn=limit, env=env)
        # wait4 gives this run's own resource use, its peak resident memory among it.
        deadline = time.monotonic() + TIME_LIMIT
        while True:
            pid, wait_status, usage = os.wait4(p.pid, os.WNOHANG)
            if pid != 0:
                break
            if time.monotonic() > deadline:
                p.kill()
                os.wait4(p.pid, 0)
                p.returncode = -9
                return None, b"", b"", 0
            time.sleep(0.01)
        p.returncode = os.waitstatus_to_exitcode(wait_status)
        out.seek(0)
        err.seek(0)
        return p.returncode, out.read(), err.read(), usage.ru_maxrss // 1024


def main():
    kadro, zarn, src, address_mib = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    nacl_cif = os.path.join(src, "tests", "data", "cif", "nacl.cif")
    kadro_dat = os.path.join(src, "examples", "kadro.dat")
    with open(nacl_cif, "rb") as f:
        large_cif = f.read() + b"#\n" * 6000000

    # (what, program, {name: file copied in, or its bytes}, {name: device it is a link
    #  to}, console input, expected status, expected end of stdout (None: the status's
    #  line on stderr)). The console inputs: kadro's file option (empty: 2), CIF option 2
    # and the name; for the ordering list, the setting and tolerance kept and the default
    # list taken; then the atoms' order, the options and the files' names kept.
    zero, random = "/dev/zero", "/dev/urandom"
    cases = [
        ("zarn, console", zarn, {}, {}, zero, 2, None),
        ("zarn, zarn.tmp", zarn, {}, {"zarn.tmp": zero}, b"", 2, None),
        ("zarn, structure file", zarn, {}, {"s.zarn": zero}, b"s\n", 1, record_error("s.zarn")),
        ("kadro, console", kadro, {}, {}, zero, 2, None),
        ("kadro, kadro.tmp", kadro, {}, {"kadro.tmp": zero}, b"", 2, None),
        ("kadro, CIF file", kadro, {}, {"z.cif": zero}, b"\n2\nz\n", 1, record_error("z.cif")),
        ("kadro, .xref file", kadro, {}, {"z.xref": zero}, b"1\nz\n", 1,
         record_error("@TMP@/z.xref")),
        ("kadro, kadro.dat", kadro, {"nacl.cif": nacl_cif}, {"kadro.dat": zero},
         b"\n2\nnacl\n\n\n\n", 1, record_error("@TMP@/kadro.dat")),
        ("kadro, CIF file of random records", kadro, {}, {"z.cif": random}, b"\n2\nz\n", 1,
         file_error("z.cif")),
        ("kadro, .xref file of random records", kadro, {}, {"z.xref": random}, b"1\nz\n", 1,
         file_error("@TMP@/z.xref")),
        ("kadro, large CIF file", kadro, {"big.cif": large_cif, "kadro.dat": kadro_dat}, {},
         b"\n2\nbig\n\n\n1\n\n\n\n", 0, b" New file: @TMP@/big.urms\n"),
    ]
    failures = 0
    for what, prog, copies, links, stdin, want_status, want_end in cases:
        with tempfile.TemporaryDirectory(prefix="kz_endless_") as tmp:
            tmp = os.path.realpath(tmp)
            for name, source in copies.items():
                if isinstance(source, bytes):
                    with open(os.path.join(tmp, name), "wb") as f:
                        f.write(source)
                else:
                    shutil.copy(source, os.path.join(tmp, name))
            for name, device in links.items():
                os.symlink(device, os.path.join(tmp, name))
            status, out, err, peak = run(prog, tmp, stdin, address_mib)
        problems = []
        if status is None:
            problems.append("still running after %d s" % TIME_LIMIT)
        else:
            if status != want_status:
                problems.append("status %d, not %d" % (status, want_status))
            if want_end is None:
                line = REPLY_ERROR if stdin == zero else END_OF_INPUT
                if not err.endswith(line):
                    problems.append("stderr %r, not %r" % (err[-200:], line))
            else:
                line = want_end.replace(b"@TMP@", tmp.encode())
                if not out.endswith(line):
                    problems.append("stdout ends %r, not %r" % (out[-200:], line))
            if peak > PEAK_LIMIT_MIB:
                problems.append("peak resident memory %d MiB" % peak)
        if problems:
            failures += 1
            print("FAIL %s: %s" % (what, "; ".join(problems)))
        else:
            print("ok   %s (peak %d MiB)" % (what, peak))
    if failures:
        print("%d case(s) failed" % failures)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
