// Small hand-filled runs for the tests of the distribution-function step: a cell of atoms
// and its model of (2L+1)^3 cells, built the way the model builder lays them out.
#pragma once
#include <cstddef>
#include <vector>

#include "tests/unit/zarn/run_data.h"

namespace kz {

struct HandAtom {
  int type;
  Vec3 cart;
  float weight = 1.0f;
};

// A run of the given atoms; edge > 0 makes a cubic crystal of that edge and a model of
// layers L around the origin cell, edge 0 a molecule (one copy). The file gives the atoms
// in Cartesian coordinates; counts, fractions and weighted counts are filled as the cell
// summary does.
inline RunData hand_run(int ntypes, const std::vector<HandAtom>& atoms, float edge = 0.0f,
                        int layers = 0, int weighting_mode = 0) {
  RunData run;
  StructureFile& file = run.file;
  file.cell_mode = edge > 0.0f ? 2 : 0;
  file.coord_mode = 1;
  file.declared_types = ntypes;
  file.weighting_mode = weighting_mode;
  file.atom_types.resize(static_cast<std::size_t>(ntypes));
  DerivedCell& cell = run.cell;
  cell.weighting_mode = weighting_mode;
  cell.type_counts.resize(static_cast<std::size_t>(ntypes));
  for (const HandAtom& a : atoms) {
    CellAtom c;
    c.type = a.type;
    c.position = a.cart;
    c.weight = a.weight;
    file.cell_atoms.push_back(c);
    cell.positions.push_back(AtomPosition{a.cart, {0, 0, 0}});
    TypeCount& count = cell.type_counts[static_cast<std::size_t>(a.type - 1)];
    count.count += 1;
    count.weighted_count += a.weight;
    cell.weight_sum += a.weight;
  }
  for (TypeCount& t : cell.type_counts) {
    t.fraction = static_cast<float>(t.count) / static_cast<float>(atoms.size());
    t.weighted_fraction = t.weighted_count / cell.weight_sum;
  }
  ModelAtoms& m = run.model;
  m.layers = edge > 0.0f ? layers : 0;
  const int f = m.f();
  for (int t = 0; t < f; ++t)
    for (int u = 0; u < f; ++u)
      for (int v = 0; v < f; ++v)
        for (const HandAtom& a : atoms) {
          m.pos.push_back({a.cart[0] + static_cast<float>(t) * edge,
                           a.cart[1] + static_cast<float>(u) * edge,
                           a.cart[2] + static_cast<float>(v) * edge});
          m.type.push_back(a.type);
        }
  return run;
}

// Eight atoms of one type at the corners {0, 2}^3 of a cube of edge 4: in the crystal
// every atom has 6 neighbours at 2 and 12 at 2 sqrt(2) Angstrom.
inline std::vector<HandAtom> eight_atom_cube() {
  std::vector<HandAtom> atoms;
  for (float x : {0.0f, 2.0f})
    for (float y : {0.0f, 2.0f})
      for (float z : {0.0f, 2.0f}) atoms.push_back({1, {x, y, z}});
  return atoms;
}

}  // namespace kz
