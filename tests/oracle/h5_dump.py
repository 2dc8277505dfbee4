#!/usr/bin/env python3
"""Prints an HDF5 file as the stand-in library's tests compare it, read with h5py:
one line per group (its name and its attributes) and one line per dataset (name, type,
shape and value). Texts are shown with repr, so blanks and sizes are visible.

Usage: h5_dump.py FILE
"""
import sys

import h5py
import numpy


def value_text(ds):
    if ds.shape is None:
        return "empty"
    v = ds[()]
    if isinstance(v, numpy.ndarray):
        return repr([float(a) for a in v])
    if isinstance(v, bytes):
        return repr(v)
    return repr(v.item())


def main():
    with h5py.File(sys.argv[1], "r") as f:
        for gname in f:
            group = f[gname]
            attrs = " ".join("%s=%r" % (k, group.attrs[k]) for k in group.attrs)
            print("%s %s" % (gname, attrs))
            for dname in group:
                ds = group[dname]
                print("  %s %s %s %s" % (dname, ds.dtype, ds.shape, value_text(ds)))


if __name__ == "__main__":
    main()
