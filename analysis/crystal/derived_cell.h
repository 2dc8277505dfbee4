// What the cell summary derives from the structure file and returns: data only.
#pragma once
#include <cstddef>
#include <vector>

#include "analysis/crystal/unit_cell.h"
#include "analysis/crystal/vec3.h"

namespace kz {

// A cell atom's position in both forms: scaled, completed through the cell vectors and,
// on request, re-boxed. A molecule's atoms have only the Cartesian form.
struct AtomPosition {
  Vec3 cart{0, 0, 0};  // Cartesian, Angstrom
  Vec3 frac{0, 0, 0};  // fractional along A, B, C (crystal only)
};

// The atoms of one type in the cell.
struct TypeCount {
  int count = 0;
  float weighted_count = 0.0f;     // sum of the atoms' weights
  float fraction = 0.0f;           // count / natoms
  float weighted_fraction = 0.0f;  // weighted count / sum of weights (with weighting only)
};

struct DerivedCell {
  // The weighting actually used: the file's mode, or 0 when the sum of the weights is not
  // a positive number.
  int weighting_mode = 0;
  float weight_sum = 0.0f;               // sum of the weights (file's weighting mode not 0)
  std::vector<AtomPosition> positions;   // cell atom i at positions[i-1]
  std::vector<TypeCount> type_counts;    // type t at type_counts[t-1]
  UnitCell unit_cell;
  float average_atomic_weight = 0.0f;    // amu, with element symbols
  float weighted_average_atomic_weight = 0.0f;

  bool weighted() const { return weighting_mode != 0; }
  int ntypes() const { return static_cast<int>(type_counts.size()); }
  const TypeCount& type(int t) const { return type_counts[static_cast<std::size_t>(t - 1)]; }
  // The number of atoms of type t that normalise its histograms: the count, or with
  // weighting the weighted count.
  float atoms_of_type(int t) const {
    return weighted() ? type(t).weighted_count : static_cast<float>(type(t).count);
  }
  // The fraction that weights type t: the weighted one with weighting.
  float fraction_of_type(int t) const {
    return weighted() ? type(t).weighted_fraction : type(t).fraction;
  }
};

}  // namespace kz
