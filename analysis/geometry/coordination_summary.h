// Per-pass tallies of the distance analysis: coordination numbers and valence sums per type.
#pragma once
#include <vector>

#include "analysis/crystal/derived_cell.h"
#include "analysis/geometry/distance_state.h"
#include "analysis/geometry/echoed_records.h"

namespace kz {

// Reset at the start of every pass, so each file's summary covers that pass only.
class CoordinationTallies {
 public:
  void reset(int ntypes);
  // One origin atom of `type` with m accepted neighbours, counted `times` times (its
  // multiplicity under the unique option, else 1). The table grows with m: an origin
  // atom may have any number of neighbours.
  void add_origin(int type, int m, int times);
  // Adds (sum x f) / n to the type's average valence sum, and the weighted one likewise.
  void add_valence(int type, float share, float weighted_share, bool weighted);

  int largest(int type) const { return largest_[idx(type)]; }
  int count(int type, int m) const { return counts_[idx(type)][static_cast<std::size_t>(m)]; }
  float valence(int type) const { return valence_[idx(type)]; }
  float weighted_valence(int type) const { return weighted_valence_[idx(type)]; }

 private:
  static std::size_t idx(int type) { return static_cast<std::size_t>(type - 1); }
  std::vector<std::vector<int>> counts_;  // [type-1][m]
  std::vector<int> largest_;
  std::vector<float> valence_, weighted_valence_;
};

// Per type: the coordination numbers with their fractions of the type's atoms in one
// cell, and the average coordination number.
void write_coordination_summary(EchoedRecords& out, const CoordinationTallies& tallies,
                                const DerivedCell& cell);

// The average valence sum per type and the bond-valence parameters, each pair both ways.
void write_valence_summary(EchoedRecords& out, const CoordinationTallies& tallies,
                           const BondValenceTable& r0, const DerivedCell& cell);

}  // namespace kz
