// Tests of the neighbour lists: the range with both ends, index order, the options, and
// the capacity of 15 neighbours tested where the lists are filled.
#include "analysis/geometry/neighbour_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/run_stop.h"
#include "tests/unit/zarn/console_run.h"
#include "tests/unit/zarn/hand_runs.h"

namespace kz {
namespace {

const std::string kMin = " Give minimum bond length for coordination > ";
const std::string kMax = " Give maximum bond length for coordination > ";
const std::string kCalc = " Calculating nearest neighbour info...\n";

std::vector<int> list_of(const NeighbourLists& lists, int k) {
  std::vector<int> v;
  for (int n = 1; n <= lists.count(k); ++n) v.push_back(lists.neighbour(k, n));
  return v;
}

// The lists of the model atoms first..last on `replies`, searching as the program does.
ConsoleRun fill(const ModelAtoms& model, NeighbourLists& lists, const std::string& replies,
                int first, int last, int option) {
  return run_on_replies(replies, [&](Console& con) {
    neighbour_lists(con, model, PairSearch{}, lists, first, last, option);
  });
}

// Atom 1 at the origin; the others at exact distances 1, 2, 2.5 and 0 (a split site).
ModelAtoms line_of_atoms() {
  return hand_run(
             2, {{1, {0, 0, 0}}, {2, {1, 0, 0}}, {2, {0, 2, 0}}, {2, {0, 0, 2.5f}}, {2, {0, 0, 0}}})
      .model;
}

TEST(NeighbourLists, RangeBothEndsIncludedSelfNeverItsOwnNeighbour) {
  struct Case {
    const char* what;
    std::string replies;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"1 and 2 are both ends", "1.0\n2.0\n", {2, 3}},
      {"minimum 0: the split site, not the atom itself", "0\n2.5\n", {2, 3, 4, 5}},
      {"a minimum above the maximum finds nothing", "2.0\n1.0\n", {}},
  };
  for (const Case& c : cases) {
    NeighbourLists lists;
    lists.counts.assign(5, 7);  // lists outside first..last stay as they were
    lists.table.assign(5, {});
    const ConsoleRun r = fill(line_of_atoms(), lists, c.replies, 1, 1, 2);
    EXPECT_EQ(list_of(lists, 1), c.want) << c.what;
    EXPECT_EQ(lists.count(2), 7) << c.what;
    EXPECT_EQ(r.out, kMin + kMax + kCalc) << c.what;
  }
}

TEST(NeighbourLists, Options) {
  const ModelAtoms model = line_of_atoms();
  NeighbourLists lists;
  lists.rmin = 5.0f;
  ConsoleRun r = fill(model, lists, "2.0\n", 1, 1, 1);
  EXPECT_EQ(lists.rmin, 0.0f);
  EXPECT_EQ(list_of(lists, 1), (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(r.out, kMax + kCalc);

  r = fill(model, lists, "", 1, 1, 3);
  EXPECT_EQ(list_of(lists, 1), (std::vector<int>{2, 3, 5}));  // the range stays 0..2
  EXPECT_EQ(r.out, " This option not yet programmed\n" + kCalc);

  for (int option : {0, 4, -2}) {
    r = fill(model, lists, "", 1, 1, option);
    EXPECT_EQ(r.stop, kExitError) << option;
    EXPECT_EQ(r.out, " illegal option\n") << option;
  }
}

TEST(NeighbourLists, MoreThanFifteenNeighboursAsksForASmallerRange) {
  // Atom 1 at the origin, atoms 2..17 at x = 1..16 along one axis.
  std::vector<HandAtom> atoms{{1, {0, 0, 0}}};
  for (int k = 1; k <= 16; ++k) atoms.push_back({2, {static_cast<float>(k), 0, 0}});
  NeighbourLists lists;
  const ConsoleRun r = fill(hand_run(2, atoms).model, lists, "0\n16\n0.5\n14\n", 1, 2, 2);
  EXPECT_EQ(r.out, kMin + kMax + kCalc +
                       " Atom 1 has 16 neighbours: at most 15 are allowed, give a smaller range\n" +
                       kMin + kMax + kCalc);
  EXPECT_EQ(lists.rmax, 14.0f);
  EXPECT_EQ(list_of(lists, 1), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(list_of(lists, 2),
            (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

}  // namespace
}  // namespace kz
