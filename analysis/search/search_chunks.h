// Chunks of origin atoms for the grid searches, cut by the candidates each can hold.
#pragma once
#include <algorithm>
#include <cstddef>

#include "analysis/search/cell_index.h"
#include "analysis/search/ordered_parallel.h"

namespace kz {

// Memory the chunks of one pair search may hold together, beyond the model, the grid and
// the histograms.
constexpr std::size_t kSearchMemoryBudget = std::size_t{256} << 20;
// A chunk has at most this many candidate partners (unless one origin alone has more) and
// at most this many origins: a few megabytes, and many chunks to share out.
constexpr std::size_t kChunkCandidates = std::size_t{1} << 18;
constexpr int kChunkOrigins = 64;

// The most a search's chunk holds, in bytes, per candidate partner of its origins and per
// origin, counting the room a growing vector leaves unused (up to as much again).
struct ChunkFootprint {
  std::size_t per_candidate;
  std::size_t per_origin;
};

// The memory rules of a search: the budget, and a chunk beyond the normal size (more
// candidates than kChunkCandidates: one origin with many) gives its memory back once taken.
inline ChunkMemory search_memory(const ChunkFootprint& f) {
  ChunkMemory m;
  m.budget = kSearchMemoryBudget;
  m.keep =
      kChunkCandidates * f.per_candidate + static_cast<std::size_t>(kChunkOrigins) * f.per_origin;
  return m;
}

// The cut of ordered_parallel for origins 0..n-1, origin o at position_of(o): from `first`,
// origins are added while their candidates (the grid's bound) stay within kChunkCandidates,
// up to kChunkOrigins and up to n / (16 x threads) + 1 origins, so that every thread gets
// many chunks; a chunk has at least one origin. The chunks depend on the positions and the
// thread count asked for alone.
template <class PositionOf>
auto origin_chunks(const CellIndex& grid, int n, int threads, const ChunkFootprint& f,
                   PositionOf position_of) {
  const int most_origins =
      std::min(kChunkOrigins, std::max(n, 0) / (std::max(threads, 1) * 16) + 1);
  return [&grid, n, most_origins, f, position_of](int first) {
    std::size_t candidates = 0;
    int end = first;
    while (end < n && end - first < most_origins) {
      const std::size_t c = grid.candidate_bound(position_of(end));
      if (end > first && candidates + c > kChunkCandidates) break;
      candidates += c;
      ++end;
    }
    return ChunkCut{
        end, candidates * f.per_candidate + static_cast<std::size_t>(end - first) * f.per_origin};
  };
}

}  // namespace kz
