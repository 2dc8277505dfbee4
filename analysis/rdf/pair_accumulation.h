// The pair loop: every origin atom against every other model atom, binned by distance.
#pragma once
#include <functional>
#include <vector>

#include "analysis/run_state.h"

namespace kz {

// What the pair loop needs of the distribution-function settings.
struct PairLoopSettings {
  float rmin = 0.0f;       // pairs closer than this are not counted, Angstrom
  float dr = 0.0f;         // bin width, Angstrom
  int npoints = 0;         // bins 0..npoints-1 are filled
  int weighting_mode = 0;  // 0: every pair adds norm_factor(p)
};

// Called with the cell index i (1..natoms) of each origin atom before its pairs are added.
using OriginProgress = std::function<void(int i)>;

// Adds every pair (u, k) with u in the model range [first_origin, last_origin] (the origin
// cell's atoms) and k any other model atom to hist(p, q, m), p and q the types of u and k:
//   d = sqrt of the three squared component differences, summed x, y, z, in single
//       precision; d < rmin: not counted, and the result is true (below-minimum flag);
//   m = d/dr truncated, counted only when d/dr < npoints (a NaN distance never counts);
//   contribution norm_factor[p-1], or with weighting
//       weights[iu-1] * norm_factor[p-1] * weights[ik-1],
//   iu and ik the cell atoms ((index-1) mod natoms) + 1 of u and k.
// Each bin receives its contributions in the order u ascending, then k ascending; that
// order fixes every rounding, and a faster search must add in the same order to give the
// same bits. hist must already be sized for the types and npoints; `weights` is read
// only with weighting. Writes nothing but through `progress` (which may be empty).
bool accumulate_pairs(const ModelAtoms& model, int natoms, int first_origin, int last_origin,
                      const PairLoopSettings& settings, const std::vector<float>& norm_factor,
                      const std::vector<float>& weights, PairHistograms& hist,
                      const OriginProgress& progress);

}  // namespace kz
