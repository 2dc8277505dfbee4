// The pair loop: every origin atom against every other model atom, binned by distance.
#include "analysis/rdf/pair_accumulation.h"

#include <cmath>
#include <cstddef>

#include "analysis/crystal/pair_distance.h"

namespace kz {

bool accumulate_pairs(const ModelAtoms& model, int /*natoms*/, int first_origin, int last_origin,
                      const PairLoopSettings& settings, const std::vector<float>& norm_factor,
                      const std::vector<float>& weights, PairHistograms& hist,
                      const OriginProgress& progress) {
  bool below_minimum = false;
  const int nmodel = model.count;
  const float rmin = settings.rmin;
  const float dr = settings.dr;
  // The bin test is made on the quotient, before any conversion to an integer: the
  // quotient is below npoints exactly when its integer part is.
  const float bins = static_cast<float>(settings.npoints);
  const bool weighted = settings.weighting_mode != 0;
  const std::size_t row = static_cast<std::size_t>(hist.npoints) + 1;

  for (int u = first_origin; u <= last_origin; ++u) {
    const int iu = model.cell_atom(u);
    if (progress) progress(iu);
    const Vec3& pu = model.pos[static_cast<std::size_t>(u - 1)];
    const int p = model.type[static_cast<std::size_t>(u - 1)];
    const float factor = norm_factor[static_cast<std::size_t>(p - 1)];
    const float origin_weight = weighted ? weights[static_cast<std::size_t>(iu - 1)] : 1.0f;
    float* const p_rows = &hist.values[static_cast<std::size_t>(p - 1) * hist.ntypes * row];

    for (int k = 1; k <= nmodel; ++k) {
      if (k == u) continue;
      const Vec3& pk = model.pos[static_cast<std::size_t>(k - 1)];
      const float d = pair_distance(pu, pk);
      if (d < rmin) {
        below_minimum = true;
        continue;
      }
      const float bin = d / dr;
      if (!(bin < bins)) continue;
      const std::size_t m = static_cast<std::size_t>(bin);
      const int q = model.type[static_cast<std::size_t>(k - 1)];
      float contribution = factor;
      if (weighted) {
        const int ik = model.cell_atom(k);
        contribution = origin_weight * factor * weights[static_cast<std::size_t>(ik - 1)];
      }
      p_rows[static_cast<std::size_t>(q - 1) * row + m] += contribution;
    }
  }
  return below_minimum;
}

}  // namespace kz
