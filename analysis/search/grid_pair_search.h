// The grid pair search: candidates from a grid of cells, searched on threads, taken in origin order.
#pragma once
#include <cstddef>
#include <vector>

#include "analysis/crystal/vec3.h"
#include "analysis/search/cell_index.h"
#include "analysis/search/near_pairs.h"
#include "analysis/search/ordered_parallel.h"
#include "analysis/search/search_chunks.h"
#include "analysis/search/span.h"

namespace kz {

// search_pairs (pair_search.h) through the grid: keep sees only the atoms of the grid's
// runs around each origin, every atom within `reach` (finite) among them, with the
// distances of the plain loop; since keep keeps no pair beyond the reach, it keeps exactly
// the plain loop's pairs. With kModelOrder each origin's items are sorted by model index.
// The origins are cut into chunks by their candidates (search_chunks.h) and worked on
// `threads` threads started through `start`; take runs on the calling thread, origin by
// origin in order.
template <class Visitor>
void grid_pair_search(const std::vector<Vec3>& positions, const std::vector<int>& origins,
                      double reach, int threads, Visitor& visitor, const ThreadStarter& start) {
  using Item = typename Visitor::Item;
  struct Chunk {
    std::vector<Item> items;        // the chunk's origins' items one after another
    std::vector<std::size_t> ends;  // end of each origin's items
    std::vector<Item> scratch;      // room for the sort into model order
  };
  const CellIndex grid(positions, reach);
  const int n = static_cast<int>(origins.size());
  auto origin_position = [&](int o) -> const Vec3& {
    return positions[static_cast<std::size_t>(origins[static_cast<std::size_t>(o)] - 1)];
  };
  // Per candidate the item, and in model order the sort's room; per origin the end of its
  // items. Each vector at most twice what it holds.
  const ChunkFootprint footprint{2 * (Visitor::kModelOrder ? 2 : 1) * sizeof(Item),
                                 2 * sizeof(std::size_t)};
  const auto cut = origin_chunks(grid, n, threads, footprint, origin_position);
  const Visitor& keeper = visitor;  // the workers only keep, through a const view

  ordered_parallel<Chunk>(
      n, cut, search_memory(footprint), threads,
      [&](int first, int end, Chunk& chunk) {
        chunk.items.clear();
        chunk.ends.clear();
        for (int o = first; o < end; ++o) {
          const int i = origins[static_cast<std::size_t>(o)];
          const std::size_t begin = chunk.items.size();
          for_each_near_pair(grid, origin_position(o),
                             [&](int k, float d) { keeper.keep(i, k, d, chunk.items); });
          if constexpr (Visitor::kModelOrder)
            sort_by_model_index(chunk.items, begin, chunk.scratch,
                                [](const Item& x) { return Visitor::model_index(x); });
          chunk.ends.push_back(chunk.items.size());
        }
      },
      [&](int first, int end, Chunk& chunk) {
        std::size_t begin = 0;
        for (int o = first; o < end; ++o) {
          const std::size_t stop = chunk.ends[static_cast<std::size_t>(o - first)];
          const Span<Item> items(chunk.items.data() + begin, stop - begin);
          if (!visitor.take(origins[static_cast<std::size_t>(o)], items)) return false;
          begin = stop;
        }
        return true;
      },
      start);
}

}  // namespace kz
