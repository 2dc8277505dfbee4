// The grid over model positions finds every atom within the cut-off once; non-finite input.
#include "analysis/search/cell_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "analysis/crystal/dist3.h"
#include "analysis/search/near_pairs.h"

namespace kz {
namespace {

std::vector<Vec3> random_block(int n, float ex, float ey, float ez, float shift, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<Vec3> pos;
  for (int k = 0; k < n; ++k)
    pos.push_back({shift + ex * u(gen), shift + ey * u(gen), shift + ez * u(gen)});
  return pos;
}

// Copies of a triclinic cell with a sharp angle (gamma about 20 degrees): the grid's box is
// far larger than the block's volume.
std::vector<Vec3> sharp_triclinic() {
  const Vec3 a{5.0f, 0.0f, 0.0f}, b{4.6984631f, 1.7101007f, 0.0f}, c{0.3f, 0.4f, 4.5f};
  const Vec3 basis[3] = {{0.1f, 0.2f, 0.3f}, {0.6f, 0.5f, 0.1f}, {0.35f, 0.9f, 0.75f}};
  std::vector<Vec3> pos;
  for (int t = 0; t < 4; ++t)
    for (int u = 0; u < 4; ++u)
      for (int v = 0; v < 3; ++v)
        for (const Vec3& f : basis) {
          Vec3 p;
          for (int m = 0; m < 3; ++m)
            p[m] = (t + f[0]) * a[m] + (u + f[1]) * b[m] + (v + f[2]) * c[m];
          pos.push_back(p);
        }
  return pos;
}

// Checks, for each query point, that the runs hold every atom k with a plain distance
// d <= cutoff, and no atom twice, and that the bound of the candidates holds.
void expect_complete(const std::vector<Vec3>& pos, const std::vector<Vec3>& queries, double cutoff,
                     const std::string& what) {
  const CellIndex grid(pos, cutoff);
  ASSERT_TRUE(grid.usable()) << what;
  for (std::size_t qi = 0; qi < queries.size(); ++qi) {
    ASSERT_GE(grid.candidate_bound(queries[qi]), grid.candidates(queries[qi]))
        << what << ": query " << qi;
    std::vector<int> seen(pos.size() + 1, 0);
    for_each_near_pair(grid, queries[qi], [&](int k, float d) {
      ++seen[static_cast<std::size_t>(k)];
      EXPECT_EQ(d, dist3(queries[qi], pos[static_cast<std::size_t>(k - 1)]));
    });
    for (std::size_t k = 1; k <= pos.size(); ++k) {
      const float d = dist3(queries[qi], pos[k - 1]);
      if (d <= cutoff)
        ASSERT_EQ(seen[k], 1) << what << ": query " << qi << ", atom " << k << ", d " << d;
      else
        ASSERT_LE(seen[k], 1) << what;
    }
  }
}

TEST(CellIndex, EveryAtomWithinTheCutOffIsACandidate) {
  struct Case {
    std::string what;
    std::vector<Vec3> pos;
    double cutoff;
  };
  std::vector<Vec3> far = random_block(300, 30, 30, 30, 1.0e5f, 3);  // coarse float spacing
  std::vector<Vec3> flat = random_block(400, 40, 40, 0, 0, 4);       // a layer of zero height
  std::vector<Vec3> point(5, Vec3{1.5f, -2.0f, 3.0f});               // all atoms at one point
  const std::vector<Case> cases = {
      {"cube, typical", random_block(800, 25, 25, 25, -3, 1), 4.0},
      {"cube, cut-off beyond the block", random_block(300, 10, 10, 10, 0, 2), 50.0},
      {"cube, cut-off zero", random_block(200, 5, 5, 5, 0, 5), 0.0},
      {"cube, tiny cut-off", random_block(200, 5, 5, 5, 0, 6), 1e-4},
      {"cube, negative cut-off", random_block(200, 5, 5, 5, 0, 7), -1.0},
      {"far from the origin", far, 2.5},
      {"flat layer", flat, 3.0},
      {"one point", point, 0.0},
      {"sharp triclinic", sharp_triclinic(), 6.0},
  };
  for (const Case& c : cases) {
    std::vector<Vec3> queries = c.pos;
    queries.push_back({-1e3f, 0, 0});  // far outside the box
    expect_complete(c.pos, queries, c.cutoff, c.what);
  }
}

// A cut-off equal to a distance that occurs: the atom at exactly that distance is found.
TEST(CellIndex, CutOffAtAnOccurringDistance) {
  const std::vector<Vec3> pos = sharp_triclinic();
  for (std::size_t k : {1u, 7u, 40u, 100u}) {
    const double cutoff = dist3(pos[0], pos[k]);
    expect_complete(pos, {pos[0]}, cutoff, "cut-off " + std::to_string(cutoff));
  }
}

// Atoms on a line, the partner exactly at the cut-off and the query at a random place
// between cell boundaries: a search radius cut short by a part in 10^4 of the cut-off
// misses the partner in some of these trials.
TEST(CellIndex, PartnerExactlyAtTheCutOffAcrossCellBoundaries) {
  std::mt19937 gen(17);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int trial = 0; trial < 100000; ++trial) {
    const float cutoff = 0.5f + 10.0f * u(gen);
    const float q = 50.0f * u(gen);
    const int axis = trial % 3;
    std::vector<Vec3> pos(3, Vec3{0, 0, 0});
    pos[1][axis] = q;
    pos[2][axis] = q + cutoff;
    pos[0][axis] = 100.0f;  // stretches the box beyond the partner
    const double d = dist3(pos[1], pos[2]);
    const CellIndex grid(pos, d);
    ASSERT_GE(grid.candidate_bound(pos[1]), grid.candidates(pos[1])) << "trial " << trial;
    bool found = false;
    for_each_near_pair(grid, pos[1], [&](int k, float) { found = found || k == 3; });
    ASSERT_TRUE(found) << "trial " << trial << " cut-off " << d;
  }
}

TEST(CellIndex, NonFiniteInput) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<Vec3> pos = random_block(100, 8, 8, 8, 0, 9);
  pos[3] = {nan, 1, 1};
  pos[10] = {1, inf, 1};
  pos[20] = {-inf, -inf, 2};
  // Atoms with a non-finite coordinate are never candidates; their distance from a finite
  // point is never finite, and a non-finite query point yields no candidate.
  const CellIndex grid(pos, 3.0);
  ASSERT_TRUE(grid.usable());
  std::vector<Vec3> finite_queries;
  for (std::size_t k = 0; k < pos.size(); ++k)
    if (k != 3 && k != 10 && k != 20) finite_queries.push_back(pos[k]);
  expect_complete(pos, finite_queries, 3.0, "with non-finite atoms");
  for (int k : {4, 11, 21}) {
    int visited = 0;
    for_each_near_pair(grid, pos[static_cast<std::size_t>(k - 1)], [&](int, float) { ++visited; });
    EXPECT_EQ(visited, 0) << "query atom " << k;
  }
  for (double cutoff : {static_cast<double>(inf), static_cast<double>(nan)})
    EXPECT_FALSE(CellIndex(pos, cutoff).usable()) << cutoff;
}

// `count` distinct model indices from 1 to `largest` in random order, `largest` among them
// (so that the sort meets every digit of it).
std::vector<int> distinct_indices(std::size_t count, int largest, std::mt19937& gen) {
  std::vector<int> v;
  std::unordered_set<int> seen;
  std::uniform_int_distribution<int> index(1, largest);
  for (int x = largest; v.size() < count; x = index(gen))
    if (seen.insert(x).second) v.push_back(x);
  std::shuffle(v.begin(), v.end(), gen);
  return v;
}

// Items sorted into model order after an unsorted head, whatever the run's length and the
// number of 9-bit digits of its indices.
TEST(SortByModelIndex, MatchesAComparisonSort) {
  struct Item {
    int index;
    float value;
  };
  struct Case {
    std::size_t head, n;
    int largest;
  };
  std::mt19937 gen(5);
  for (const Case& c : {Case{0, 0, 10}, Case{3, 5, 10}, Case{0, 255, 400}, Case{7, 256, 511},
                        Case{2, 300, 511}, Case{0, 3000, 189000}, Case{1, 5000, 1 << 27}}) {
    std::vector<Item> v;
    for (const int k : distinct_indices(c.head + c.n, c.largest, gen))
      v.push_back(Item{k, static_cast<float>(k) * 0.5f});
    std::vector<Item> want = v;
    std::sort(want.begin() + static_cast<std::ptrdiff_t>(c.head), want.end(),
              [](const Item& a, const Item& b) { return a.index < b.index; });
    std::vector<Item> scratch;
    sort_by_model_index(v, c.head, scratch, [](const Item& x) { return x.index; });
    for (std::size_t i = 0; i < v.size(); ++i) {
      ASSERT_EQ(v[i].index, want[i].index) << c.n << " at " << i;
      ASSERT_EQ(v[i].value, want[i].value) << c.n << " at " << i;
    }
  }
}

// Whatever the size of the cells: with a cut-off small against the block a query has a
// small share of the atoms as candidates, and a cut-off far below the atoms' spacing does
// not grow the grid beyond a few cells per atom.
TEST(CellIndex, NarrowsTheCandidatesWithinAFewCellsPerAtom) {
  const std::vector<Vec3> pos = random_block(20000, 100, 100, 100, 0, 11);
  const CellIndex grid(pos, 4.0);
  std::size_t candidates = 0, queries = 0;
  for (std::size_t k = 0; k < pos.size(); k += 40, ++queries) candidates += grid.candidates(pos[k]);
  // About 5 atoms lie within 4 A of each; even cells 3 cut-offs wide would give ~900.
  EXPECT_LT(candidates, queries * pos.size() / 16);
  for (double cutoff : {1e-3, 0.0}) {
    const CellIndex fine(pos, cutoff);
    const double cells = static_cast<double>(fine.cells(0)) * fine.cells(1) * fine.cells(2);
    EXPECT_LE(cells, 4.0 * static_cast<double>(pos.size())) << cutoff;
  }
}

}  // namespace
}  // namespace kz
