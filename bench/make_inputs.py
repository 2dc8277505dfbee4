#!/usr/bin/python3
"""Writes the benchmark's structure files: blocks of alpha-quartz cells in the converter's layout.

Each quartz file holds n1 x n2 x n3 quartz cells as one large cell (space group P1), with
and without weights. One more file holds a molecule laid out against the pair search's
memory (see cube_molecule_text). Usage: make_inputs.py DIRECTORY
"""
import os
import sys

# Alpha quartz (P3(2)21) at room temperature: a = 4.9134 A, c = 5.4052 A, the nine atoms of
# the cell as the converter expands Si at 3a (0.4697, 0, 0) and O at 6c
# (0.4135, 0.2669, 0.1191); types 1 = O, 2 = Si as the element ordering list numbers them.
A, C = 4.9134, 5.4052
QUARTZ = [
    (2, 0.5303, 0.5303, 0.0000), (2, 0.4697, 0.0000, 0.6667), (2, 0.0000, 0.4697, 0.3333),
    (1, 0.8534, 0.5865, 0.1191), (1, 0.4135, 0.2669, 0.7858), (1, 0.7331, 0.1466, 0.4524),
    (1, 0.5865, 0.8534, 0.8809), (1, 0.2669, 0.4135, 0.2142), (1, 0.1466, 0.7331, 0.5476),
]

# name: quartz cells along a, b and c.
BLOCKS = {
    "quartz_2304": (8, 8, 4),      # 256 cells, 2,304 atoms
    "quartz_6912": (16, 8, 6),     # 768 cells, 6,912 atoms
    "quartz_187920": (30, 29, 24),  # 20,880 cells, 187,920 atoms
}


def weight_of(index, atom_type):
    """Weights of the weighted files: oxygen sites partly occupied, silicon full."""
    if atom_type == 2:
        return 1.0
    return (0.85, 0.90, 0.95)[index % 3]


def structure_text(name, n1, n2, n3, weighted):
    natoms = 9 * n1 * n2 * n3
    wn = max(3, len(str(natoms + 1)))
    lines = [
        f" File for {name} - created by KADRO",
        f" 2 2 {natoms} {2:2d} 1.0 {1 if weighted else 0}",
        " unit cell...",
        f" {A * n1:8.4f} {A * n2:8.4f} {C * n3:8.4f}",
        f" {90.0:8.4f} {90.0:8.4f} {120.0:8.4f}",
        "",
        " atomic coords... (types: 1=O  2=Si)",
    ]
    index = 0
    for i in range(n1):
        for j in range(n2):
            for k in range(n3):
                for atom_type, x, y, z in QUARTZ:
                    index += 1
                    record = (f" {index:{wn}d} {atom_type:3d} {(x + i) / n1:10.7f}"
                              f" {(y + j) / n2:10.7f} {(z + k) / n3:10.7f}")
                    w = weight_of(index, atom_type)
                    if weighted and w != 1.0:
                        record += f" {w:4.2f}"
                    label = ""
                    if index == 1:
                        label = "(Si1 1a)"
                    elif index == 4:
                        label = "(O1 1a)"
                    lines.append(record + "   " + f"{label:<15s}")
    return "\n".join(lines) + "\n"


# The molecule: atoms, edge of the cube (Angstrom), and the origins a search that sizes its
# chunks from 64 evenly spread origins would look at.
CUBE_MOLECULE = "cube_molecule_189000"
CUBE_ATOMS = 189000
CUBE_EDGE = 10.0
CUBE_SAMPLES = 64


def cube_molecule_text(name):
    """A molecule (Cartesian coordinates, one type) whose atoms at the sampled origins
    o = s * n // 64 lie alone, 100 A apart and far from the rest, while all the others fill
    a cube of 10 A on a simple cubic grid: with a range of 20 A the sampled origins have no
    partner and every other atom has every atom of the cube as a partner."""
    n = CUBE_ATOMS
    sampled = {s * n // CUBE_SAMPLES for s in range(CUBE_SAMPLES)}
    side = 1
    while side ** 3 < n - len(sampled):
        side += 1
    step = CUBE_EDGE / (side - 1)
    lines = [
        f" File for {name} - written by make_inputs.py",
        f" 0 1 {n} 1 1.0 0",
        " unit cell...",
        " 0 0 0",
        " 0 0 0",
        " 0 0 0",
        " atomic coords... (types: 1=Si)",
    ]
    alone = packed = 0
    for index in range(n):
        if index in sampled:
            x, y, z = 1000.0 + 100.0 * alone, 0.0, 0.0
            alone += 1
        else:
            x = step * (packed % side)
            y = step * (packed // side % side)
            z = step * (packed // (side * side))
            packed += 1
        lines.append(f" {index + 1:6d}   1 {x:10.4f} {y:10.4f} {z:10.4f}")
    return "\n".join(lines) + "\n"


def write_once(path, text_of):
    if not os.path.exists(path):
        with open(path, "w") as f:
            f.write(text_of())
    print(path)


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(directory, exist_ok=True)
    for name, (n1, n2, n3) in BLOCKS.items():
        for weighted in (False, True):
            base = name + ("_w" if weighted else "")
            write_once(os.path.join(directory, base + ".zarn"),
                       lambda: structure_text(base, n1, n2, n3, weighted))
    write_once(os.path.join(directory, CUBE_MOLECULE + ".zarn"),
               lambda: cube_molecule_text(CUBE_MOLECULE))


if __name__ == "__main__":
    main()
