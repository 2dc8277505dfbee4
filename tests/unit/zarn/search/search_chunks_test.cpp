// Chunks of origins are cut by the candidates of every origin in them.
#include "analysis/search/search_chunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kz {
namespace {

// 64 atoms alone, far from everything, at evenly spread origins, and the others packed
// into a cube of 4 Angstrom: with a cut-off of 8 Angstrom, each atom of the cube has
// every atom of the cube as a candidate, while the evenly spread ones have none, so a cut
// that looked at a few origins only would misjudge the cube's chunks.
std::vector<Vec3> spread_alone_and_a_cube(int n) {
  std::vector<Vec3> pos;
  int in_cube = 0, alone = 0;
  const int side = 20;
  for (int o = 0; o < n; ++o) {
    const bool spread = o == static_cast<int>(static_cast<long long>(alone) * n / 64);
    if (spread) {
      pos.push_back({1000.0f + 50.0f * static_cast<float>(alone++), 0.0f, 0.0f});
      continue;
    }
    const int a = in_cube % side, b = in_cube / side % side, c = in_cube / (side * side);
    pos.push_back(
        {0.2f * static_cast<float>(a), 0.2f * static_cast<float>(b), 0.2f * static_cast<float>(c)});
    ++in_cube;
  }
  return pos;
}

TEST(OriginChunks, CutByTheCandidatesOfEveryOrigin) {
  const int n = 8000;
  const std::vector<Vec3> pos = spread_alone_and_a_cube(n);
  const CellIndex grid(pos, 8.0);
  const ChunkFootprint footprint{8, 16};
  for (int threads : {1, 8}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    const auto cut = origin_chunks(grid, n, threads, footprint, [&](int o) -> const Vec3& {
      return pos[static_cast<std::size_t>(o)];
    });
    const int most_origins = std::min(kChunkOrigins, n / (16 * threads) + 1);
    int chunks = 0;
    for (int first = 0; first < n;) {
      const ChunkCut c = cut(first);
      ASSERT_GT(c.end, first);
      ASSERT_LE(c.end, n);
      EXPECT_LE(c.end - first, most_origins);
      std::size_t candidates = 0;
      for (int o = first; o < c.end; ++o)
        candidates += grid.candidates(pos[static_cast<std::size_t>(o)]);
      // What the chunk can hold is within its bytes, and a chunk of more than one origin
      // stays within the normal number of candidates.
      EXPECT_GE(c.bytes, candidates * footprint.per_candidate +
                             static_cast<std::size_t>(c.end - first) * footprint.per_origin);
      if (c.end - first > 1) {
        EXPECT_LE(candidates, kChunkCandidates) << "chunk at " << first;
      }
      first = c.end;
      ++chunks;
    }
    EXPECT_GT(chunks, 3 * n / (2 * most_origins));  // the cube's chunks are cut short
  }
}

}  // namespace
}  // namespace kz
