// What the distance analysis keeps from one pass to the next for the whole run.
#pragma once
#include <array>

#include "analysis/capacities.h"

namespace kz {

// Bond-valence parameters R0 (Angstrom) for every pair of atom types up to kMaxTypes; 0
// means that no parameter was given.
class BondValenceTable {
 public:
  void clear() { r0_ = {}; }
  // Types i and j are 1-based. Kept symmetric: setting (i, j) sets (j, i) too.
  void set(int i, int j, float r0) {
    r0_[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] = r0;
    r0_[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)] = r0;
  }
  float at(int i, int j) const {
    return r0_[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
  }

 private:
  std::array<std::array<float, kMaxTypes>, kMaxTypes> r0_{};
};

struct DistanceState {
  // The last range answer; after a pass the centre and half-width. b starts at 0, so an
  // empty first range reply (a = -1, b = 0) accepts no distance.
  float a = 0.0f, b = 0.0f;
  bool first_pass = true;
  int origin_option = 1;      // 1 origin cell, 2 every model atom
  bool show_cell_index = false;  // each distance line shows the cell index of both atoms
  int first = 0, last = 0;    // model index range of the origin atoms, fixed in the first pass
  int unique_option = 1;        // 2: only unique atoms are origin atoms (asked every pass)
  int bond_valence_option = 1;  // 2: bond valences and their sums (asked every pass)
  BondValenceTable r0;          // given afresh in every pass with bond valences
};

}  // namespace kz
