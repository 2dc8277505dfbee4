// The pair histograms' sums: every origin atom against every other model atom, binned by distance.
#pragma once
#include <functional>
#include <vector>

#include "analysis/crystal/model_atoms.h"
#include "analysis/rdf/rdf_result.h"
#include "analysis/search/search_method.h"

namespace kz {

// What the pair sums need of the distribution-function settings.
struct PairLoopSettings {
  float rmin = 0.0f;       // pairs closer than this are not counted, Angstrom
  float dr = 0.0f;         // bin width, Angstrom
  int npoints = 0;         // bins 0..npoints-1 are filled
  int weighting_mode = 0;  // 0: every pair adds norm_factor(p)
};

// Called with the cell index i (1..natoms) of each origin atom before its pairs are added.
using OriginProgress = std::function<void(int i)>;

// What accumulate_pairs sums.
struct PairLoop {
  const ModelAtoms& model;
  int first_origin, last_origin;  // the origin atoms: this model index range
  PairLoopSettings settings;
  const std::vector<float>& norm_factor;  // per type
  const std::vector<float>& weights;      // per cell atom, read only with weighting
  OriginProgress progress;                // may be empty
};

// Adds every pair (u, k) with u an origin atom and k any other model atom to hist(p, q, m),
// p and q the types of u and k:
//   d = dist3 of their positions; d < rmin: not counted, and the result is true
//       (below-minimum flag);
//   m = d/dr truncated, counted only when d/dr < npoints (a NaN distance never counts);
//   contribution norm_factor[p-1], or with weighting
//       weights[iu-1] * norm_factor[p-1] * weights[ik-1],
//   iu and ik the cell atoms of u and k.
// Each bin receives its contributions in the order u ascending, then k ascending; that
// order fixes every rounding. The pairs are found by `search`, the plain loop or the grid,
// which give the same bits: without weighting every pair of an origin adds the same
// norm_factor(p), so the partners' order does not matter; with weighting they come in
// model order. hist must already be sized for the types and npoints. Writes nothing but
// through the progress calls, made origin by origin in order.
bool accumulate_pairs(const PairLoop& loop, const PairSearch& search, PairHistograms& hist);

}  // namespace kz
