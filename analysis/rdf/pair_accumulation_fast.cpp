// The histograms' pair loop through the grid of model positions, on threads, bit for bit.
#include "analysis/rdf/pair_accumulation_fast.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "analysis/search/cell_index.h"
#include "analysis/search/near_pairs.h"
#include "analysis/search/ordered_parallel.h"
#include "analysis/search/search_chunks.h"

namespace kz {
namespace {

// A counted pair with weighting: partner, bin within the origin type's rows, contribution.
struct WeightedHit {
  int k;
  std::uint32_t offset;
  float contribution;
};

// The counted pairs of a chunk of origin atoms, one origin after another.
struct PairChunk {
  std::vector<std::uint32_t> offsets;  // without weighting: bins within the origin type's rows
  std::vector<WeightedHit> hits;       // with weighting, each origin's sorted by partner
  std::vector<WeightedHit> scratch;    // room for the sort
  std::vector<std::size_t> ends;       // end of each origin's pairs
  bool below_minimum = false;
};

}  // namespace

bool accumulate_pairs_fast(const ModelAtoms& model, int natoms, int first_origin, int last_origin,
                           const PairLoopSettings& settings, const std::vector<float>& norm_factor,
                           const std::vector<float>& weights, PairHistograms& hist,
                           const OriginProgress& progress, int threads,
                           const ThreadStarter& start) {
  const float rmin = settings.rmin;
  const float dr = settings.dr;
  const float bins = static_cast<float>(settings.npoints);
  // With dr > 0, d/dr < npoints in single precision implies d < npoints x dr, and
  // d < rmin implies itself: no pair beyond the larger of the two matters.
  double cutoff = static_cast<double>(settings.npoints) * static_cast<double>(dr);
  if (rmin > cutoff) cutoff = rmin;
  if (threads < 1 || !(dr > 0.0f) || !std::isfinite(cutoff))
    return accumulate_pairs(model, natoms, first_origin, last_origin, settings, norm_factor,
                            weights, hist, progress);
  const CellIndex grid(model.pos, cutoff);

  const bool weighted = settings.weighting_mode != 0;
  const std::size_t row = static_cast<std::size_t>(hist.npoints) + 1;
  const int n = last_origin - first_origin + 1;
  // Per candidate, the counted pair (with weighting also the sort's room); per origin, the
  // end of its pairs. Each vector at most twice what it holds.
  const std::size_t per_pair = weighted ? 2 * (2 * sizeof(WeightedHit)) : 2 * sizeof(std::uint32_t);
  const ChunkFootprint footprint{per_pair, 2 * sizeof(std::size_t)};
  const auto cut = origin_chunks(grid, n, threads, footprint, [&](int o) -> const Vec3& {
    return model.pos[static_cast<std::size_t>(first_origin + o - 1)];
  });

  auto work = [&](int first, int end, PairChunk& chunk) {
    chunk.offsets.clear();
    chunk.hits.clear();
    chunk.ends.clear();
    chunk.below_minimum = false;
    for (int o = first; o < end; ++o) {
      const int u = first_origin + o;
      const int iu = model.cell_atom(u);
      const int p = model.type[static_cast<std::size_t>(u - 1)];
      const float factor = norm_factor[static_cast<std::size_t>(p - 1)];
      const float origin_weight = weighted ? weights[static_cast<std::size_t>(iu - 1)] : 1.0f;
      const std::size_t begin = chunk.hits.size();
      for_each_near_pair(grid, model.pos[static_cast<std::size_t>(u - 1)], [&](int k, float d) {
        if (k == u) return;
        if (d < rmin) {
          chunk.below_minimum = true;
          return;
        }
        const float bin = d / dr;
        if (!(bin < bins)) return;
        const int q = model.type[static_cast<std::size_t>(k - 1)];
        const auto offset = static_cast<std::uint32_t>(static_cast<std::size_t>(q - 1) * row +
                                                       static_cast<std::size_t>(bin));
        if (!weighted) {
          chunk.offsets.push_back(offset);
          return;
        }
        const int ik = model.cell_atom(k);
        const float contribution =
            origin_weight * factor * weights[static_cast<std::size_t>(ik - 1)];
        chunk.hits.push_back(WeightedHit{k, offset, contribution});
      });
      if (weighted) {
        sort_by_model_index(chunk.hits, begin, chunk.scratch,
                            [](const WeightedHit& h) { return h.k; });
        chunk.ends.push_back(chunk.hits.size());
      } else {
        chunk.ends.push_back(chunk.offsets.size());
      }
    }
  };

  bool below_minimum = false;
  auto take = [&](int first, int end, PairChunk& chunk) {
    below_minimum = below_minimum || chunk.below_minimum;
    std::size_t at = 0;
    for (int o = first; o < end; ++o) {
      const int u = first_origin + o;
      if (progress) progress(model.cell_atom(u));
      const int p = model.type[static_cast<std::size_t>(u - 1)];
      float* const p_rows = &hist.values[static_cast<std::size_t>(p - 1) * hist.ntypes * row];
      const std::size_t stop = chunk.ends[static_cast<std::size_t>(o - first)];
      if (weighted) {
        for (; at < stop; ++at) p_rows[chunk.hits[at].offset] += chunk.hits[at].contribution;
      } else {
        const float factor = norm_factor[static_cast<std::size_t>(p - 1)];
        for (; at < stop; ++at) p_rows[chunk.offsets[at]] += factor;
      }
    }
    return true;
  };
  ordered_parallel<PairChunk>(n, cut, search_memory(footprint), threads, work, take, start);
  return below_minimum;
}

}  // namespace kz
