// The model crystal that the model builder lays out: data only, its counts taken from its tables.
#pragma once
#include <vector>

#include "analysis/crystal/vec3.h"

namespace kz {

// f x f x f copies of the cell, f = 2L+1, in t, u, v order (v innermost), each holding the
// cell's atoms in their order; the origin cell is the central one.
struct ModelAtoms {
  int layers = 0;         // L
  std::vector<Vec3> pos;  // Cartesian positions, Angstrom; model atom k is pos[k-1]
  std::vector<int> type;  // types; model atom k is type[k-1]

  int f() const { return 2 * layers + 1; }
  int cells() const { return f() * f() * f(); }
  // The number of model atoms.
  int count() const { return static_cast<int>(pos.size()); }
  // The atoms of one cell.
  int atoms_per_cell() const { return count() / cells(); }
  // The index of the central cell.
  int origin_cell() const { return cells() / 2 + 1; }
  // Model index range of the origin cell's atoms.
  int origin_first() const { return (origin_cell() - 1) * atoms_per_cell() + 1; }
  int origin_last() const { return origin_cell() * atoms_per_cell(); }
  // The cell atom (1..atoms_per_cell) of which model atom k is a copy.
  int cell_atom(int k) const { return (k - 1) % atoms_per_cell() + 1; }
  // The model cell (1..f^3) that holds model atom k.
  int cell_of(int k) const { return (k - 1) / atoms_per_cell() + 1; }
};

}  // namespace kz
