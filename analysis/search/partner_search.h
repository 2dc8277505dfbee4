// Accepted partners of many origin atoms: grid search on threads, handed over in origin order.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "analysis/geometry/partner.h"
#include "analysis/search/cell_index.h"
#include "analysis/search/near_pairs.h"
#include "analysis/search/ordered_parallel.h"
#include "analysis/search/search_chunks.h"

namespace kz {

// For each model index i of `origins`, in that order, calls take(i, partners) with every
// model atom k = 1..pos.size() for which accept(i, k, d) holds, in increasing k, where d
// is the plain loops' single-precision distance between the atoms i and k. take returns
// false to stop (no later origin is taken).
//
// accept must hold only for d <= cutoff (or never where d is NaN): the grid then hands it
// every atom it could accept, and accept alone decides, so the lists are those of the
// plain loop over every k. A cut-off that is not finite makes every atom a candidate.
// The searches run on `threads` threads, started through `start`; take runs on the
// calling thread.
template <class Accept, class Take>
void partner_lists(const std::vector<Vec3>& pos, const std::vector<int>& origins, double cutoff,
                   int threads, Accept&& accept, Take&& take,
                   const ThreadStarter& start = ThreadStarter()) {
  struct Chunk {
    std::vector<Partner> partners;  // the chunk's lists one after another
    std::vector<std::size_t> ends;  // end of each origin's list in `partners`
    std::vector<Partner> scratch;   // room for the sort
  };
  const CellIndex grid(pos, cutoff);
  const int n = static_cast<int>(origins.size());
  // Per candidate: the partner, the sort's room and the list handed to take; per origin:
  // the end of its list. Each vector at most twice what it holds.
  const ChunkFootprint footprint{2 * (3 * sizeof(Partner)), 2 * sizeof(std::size_t)};
  const auto cut = origin_chunks(grid, n, threads, footprint, [&](int o) -> const Vec3& {
    return pos[static_cast<std::size_t>(origins[static_cast<std::size_t>(o)] - 1)];
  });

  ordered_parallel<Chunk>(
      n, cut, search_memory(footprint), threads,
      [&](int first, int end, Chunk& chunk) {
        chunk.partners.clear();
        chunk.ends.clear();
        for (int o = first; o < end; ++o) {
          const int i = origins[static_cast<std::size_t>(o)];
          const Vec3& p = pos[static_cast<std::size_t>(i - 1)];
          const std::size_t begin = chunk.partners.size();
          if (grid.usable()) {
            for_each_near_pair(grid, p, [&](int k, float d) {
              if (accept(i, k, d)) chunk.partners.push_back(Partner{k, d});
            });
            sort_by_model_index(chunk.partners, begin, chunk.scratch,
                                [](const Partner& p) { return p.index; });
          } else {
            for (std::size_t k = 1; k <= pos.size(); ++k) {
              const float d = pair_distance(p, pos[k - 1]);
              if (accept(i, static_cast<int>(k), d))
                chunk.partners.push_back(Partner{static_cast<int>(k), d});
            }
          }
          chunk.ends.push_back(chunk.partners.size());
        }
      },
      [&](int first, int end, Chunk& chunk) {
        std::vector<Partner> list;
        std::size_t begin = 0;
        for (int o = first; o < end; ++o) {
          const std::size_t stop = chunk.ends[static_cast<std::size_t>(o - first)];
          list.assign(chunk.partners.begin() + static_cast<std::ptrdiff_t>(begin),
                      chunk.partners.begin() + static_cast<std::ptrdiff_t>(stop));
          begin = stop;
          if (!take(origins[static_cast<std::size_t>(o)], list)) return false;
        }
        return true;
      },
      start);
}

}  // namespace kz
