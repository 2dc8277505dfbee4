"""What the robustness scripts share: named checks with their report, a folder's files and a
run's console read up to a prompt."""
import os
import select


class Checks:
    """Checks by name: a name passes when every check under it held."""

    def __init__(self):
        self.failures = []
        self.names = set()

    def check(self, cond, where, what):
        self.names.add(where)
        if not cond:
            self.failures.append("%s: %s" % (where, what))

    def report(self):
        """Prints every failure and the count of names passed and failed; returns the exit
        status."""
        for f in self.failures:
            print("FAIL " + f)
        failed = {f.split(":")[0] for f in self.failures}
        print("%d passed, %d failed" % (len(self.names - failed), len(failed)))
        return 1 if self.failures else 0


def snapshot(folder):
    """The folder's files as {name: bytes}."""
    return {name: open(os.path.join(folder, name), "rb").read() for name in os.listdir(folder)
            if os.path.isfile(os.path.join(folder, name))}


def files_of(folder):
    """The folder's files, its own path in them (a header's full name) made "@"."""
    path = os.path.realpath(folder).encode()
    return {n: data.replace(path, b"@") for n, data in snapshot(folder).items()}


def read_until(proc, marker, timeout):
    """Reads the run's standard output until it ends with `marker`, or until it ends or is
    silent for `timeout` seconds; returns what came."""
    seen = b""
    while not seen.endswith(marker):
        ready, _, _ = select.select([proc.stdout], [], [], timeout)
        chunk = os.read(proc.stdout.fileno(), 65536) if ready else b""
        if not chunk:
            break
        seen += chunk
    return seen
