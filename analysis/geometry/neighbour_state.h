// The neighbour lists that the angle and polyhedral analyses share for the whole run: data only.
#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "analysis/capacities.h"

namespace kz {

struct NeighbourLists {
  float rmin = 0.0f, rmax = 0.0f;                      // bond-length range, Angstrom
  std::vector<int> counts;                             // per model atom (index k at counts[k-1])
  std::vector<std::array<int, kMaxNeighbours>> table;  // model indices, increasing
  bool from_bond_angles = false;                       // the bond-angle analysis built them

  int count(int k) const { return counts[static_cast<std::size_t>(k - 1)]; }
  // The n-th neighbour (1-based) of model atom k.
  int neighbour(int k, int n) const {
    return table[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(n - 1)];
  }
};

}  // namespace kz
