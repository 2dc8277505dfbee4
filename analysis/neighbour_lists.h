// Neighbour lists of model atoms within a bond-length range, shared by the angle and polyhedral analyses.
#pragma once
#include <array>
#include <vector>

namespace kz {

constexpr int kMaxNeighbours = 15;  // neighbours per atom in a list

struct NeighbourLists {
  float rmin = 0.0f, rmax = 0.0f;  // bond-length range, Angstrom
  std::vector<int> counts;         // per model atom (index k at counts[k-1])
  std::vector<std::array<int, kMaxNeighbours>> table;  // model indices, increasing
  bool from_bond_angles = false;   // the bond-angle analysis built them
};

}  // namespace kz
