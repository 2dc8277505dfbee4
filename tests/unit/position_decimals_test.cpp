// The decimals of the structure file's coordinates, raised for generated positions.
#include <gtest/gtest.h>

#include <vector>

#include "converter/position_decimals.h"
#include "converter/run_state.h"

namespace kz {
namespace {

AtomEntry at(float x, float y, float z) {
  AtomEntry e;
  e.x = x;
  e.y = y;
  e.z = z;
  return e;
}

TEST(PositionDecimals, RaisedToFourOnlyForPositionsTheDecimalsMove) {
  struct Row {
    const char* what;
    int nd;
    std::vector<AtomEntry> list;
    std::size_t first;
    int want;
  };
  const Row rows[] = {
      {"rock salt: halves at 1 decimal", 1, {at(0.0f, 0.5f, 0.5f), at(0.5f, 0.0f, 0.5f)}, 0, 1},
      {"single-precision sums stay exact", 1, {at(0.1f + 0.5f, 0.3f + 0.5f, 0.9f)}, 0, 1},
      {"rhombohedral centring: 2/3 at 1 decimal", 1,
       {at(0.0f, 0.0f, 0.0f), at(2.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f)}, 0, 4},
      {"quarter at 1 decimal (z only)", 1, {at(0.5f, 0.5f, 0.25f)}, 0, 4},
      {"eighth at 2 decimals", 2, {at(0.125f, 0.25f, 0.75f)}, 0, 4},
      {"quarters at 2 decimals", 2, {at(0.25f, 0.75f, 0.5f)}, 0, 2},
      {"never lowered: 2/3 at 5 decimals", 5, {at(2.0f / 3.0f, 0.0f, 0.0f)}, 0, 5},
      {"entries before `first` belong to earlier atoms", 1,
       {at(2.0f / 3.0f, 0.0f, 0.0f), at(0.5f, 0.0f, 0.0f)}, 1, 1},
      {"no positions", 1, {}, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    int nd = row.nd;
    raise_nd_for_positions(row.list, row.first, nd);
    EXPECT_EQ(nd, row.want);
  }
}

}  // namespace
}  // namespace kz
