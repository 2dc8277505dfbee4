"""The parts of a transcript case folder that both the transcript runner and the
end-of-input test read: its input files, its environment and its expected status."""
import lzma
import os


def read_tree(root):
    """Every file below `root` as {relative path: bytes}; empty when there is no folder."""
    out = {}
    if not os.path.isdir(root):
        return out
    for base, _dirs, names in os.walk(root):
        for n in names:
            p = os.path.join(base, n)
            with open(p, "rb") as f:
                out[os.path.relpath(p, root)] = f.read()
    return out


def read_inputs(case):
    """The case's input files (`files/`) as {relative path: bytes}. A file named NAME.xz
    is a large input kept compressed: it is given to the run as NAME, unpacked."""
    out = {}
    for rel, data in read_tree(os.path.join(case, "files")).items():
        if rel.endswith(".xz"):
            out[rel[:-3]] = lzma.decompress(data)
        else:
            out[rel] = data
    return out


def write_tree(root, files):
    """Writes {relative path: bytes} below `root`."""
    for rel, data in files.items():
        p = os.path.join(root, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(data)


def case_env(case, tmp, src):
    """The environment of a run: ours without G_F, plus the case's `env` lines, where
    @SRC@ stands for the source tree and @TMP@ for the work directory."""
    env = dict(os.environ)
    env.pop("G_F", None)
    path = os.path.join(case, "env")
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                line = line.rstrip("\n")
                if line and not line.startswith("#"):
                    k, v = line.split("=", 1)
                    env[k] = v.replace("@SRC@", src).replace("@TMP@", tmp)
    return env


def expected_status(case):
    """The exit status the case expects (0 when it names none)."""
    p = os.path.join(case, "expected", "status")
    if not os.path.exists(p):
        return 0
    with open(p) as f:
        return int(f.read().strip())
