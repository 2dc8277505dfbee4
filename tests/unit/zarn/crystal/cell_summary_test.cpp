// The cell summary: scaling, positions completed both ways, re-boxing (also of far and
// non-finite coordinates) and degenerate cells that must not stop or hang the run.
#include "analysis/crystal/cell_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/crystal/rebox.h"
#include "tests/unit/zarn/structure_text_run.h"

namespace kz {
namespace {

using SummaryResult = StructureTextRun;

// Reads the text as a structure file, prints the summary and, with `model`, builds
// the model too.
SummaryResult summarise(const std::string& text, const std::string& replies,
                        bool model = false) {
  return run_structure_text(text, model ? LastStep::kModel : LastStep::kSummary, replies);
}

void expect_near(const Vec3& got, const Vec3& want, float tol) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << "component " << k;
}

TEST(Rebox, StepsIntoTheCell) {
  struct Case {
    float x;
    float want;
    float cells;  // the multiple of v added to the position
  };
  const std::vector<Case> cases = {
      {0.0f, 0.0f, 0},      {1.0f, 1.0f, 0},       {-0.25f, 0.75f, 1},
      {1.25f, 0.25f, -1},   {-3.5f, 0.5f, 4},      {2.0f, 1.0f, -1},
      {999.75f, 0.75f, -999}, {-999.25f, 0.75f, 1000},
      // Beyond a thousand cells: moved at once, to where the steps would have led.
      {1000.25f, 0.25f, -1000}, {-2500.5f, 0.5f, 2501}, {3001.0f, 1.0f, -3000},
  };
  const Vec3 v{2.0f, 0.5f, -1.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    float x = c.x;
    Vec3 cart{10.0f, 20.0f, 30.0f};
    rebox_coordinate(x, cart, v);
    EXPECT_EQ(x, c.want);
    expect_near(cart, {10.0f + c.cells * v[0], 20.0f + c.cells * v[1], 30.0f + c.cells * v[2]},
                1e-3f);
  }
}

TEST(Rebox, EndsForEveryValue) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float start : {1e30f, -1e30f, 16777216.0f, -16777217.0f, 3.0e7f + 0.5f}) {
    SCOPED_TRACE(start);
    float x = start;
    Vec3 cart{0.0f, 0.0f, 0.0f};
    rebox_coordinate(x, cart, {1.0f, 0.0f, 0.0f});
    EXPECT_GE(x, 0.0f);
    EXPECT_LE(x, 1.0f);
  }
  for (float start : {inf, -inf, nan}) {
    float x = start;
    Vec3 cart{1.0f, 2.0f, 3.0f};
    rebox_coordinate(x, cart, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(std::isnan(x), std::isnan(start));
    if (!std::isnan(start)) {
      EXPECT_EQ(x, start);
    }
    EXPECT_EQ(cart, (Vec3{1.0f, 2.0f, 3.0f}));
  }
}

const std::string kCube2 =
    " t\n 2 2 4 1 1.0 0\n unit cell...\n 2.0 2.0 2.0\n 90 90 90\n\n"
    " atomic coords... (types: 1=Fe)\n";

TEST(CellSummary, ReboxOnRequest) {
  const std::string text = kCube2 +
                           "   1   1  0.0  0.0  0.0\n   2   1  1.0  1.0  1.0\n"
                           "   3   1 -0.25  0.5  0.5\n   4   1  0.5  1.25  0.5\n";
  // A refused answer and an empty line come before the 1.
  const SummaryResult yes = summarise(text, "3\n\n1\n");
  ASSERT_EQ(yes.console.error, "");
  EXPECT_NE(yes.console.out.find(" Number of atoms outside cell was     2\n"), std::string::npos);
  EXPECT_EQ(occurrences(yes.console.out, " Give 1 to re-box the atoms or 2 otherwise > "), 2);
  const auto& atoms = yes.run.cell.positions;
  EXPECT_EQ(atoms[1].frac, (Vec3{1.0f, 1.0f, 1.0f}));  // 1.0 is inside
  EXPECT_EQ(atoms[2].frac, (Vec3{0.75f, 0.5f, 0.5f}));
  EXPECT_EQ(atoms[2].cart, (Vec3{1.5f, 1.0f, 1.0f}));
  EXPECT_EQ(atoms[3].frac, (Vec3{0.5f, 0.25f, 0.5f}));
  EXPECT_EQ(atoms[3].cart, (Vec3{1.0f, 0.5f, 1.0f}));

  const SummaryResult no = summarise(text, "2\n");
  EXPECT_EQ(no.run.cell.positions[2].frac, (Vec3{-0.25f, 0.5f, 0.5f}));
  EXPECT_EQ(no.run.cell.positions[2].cart, (Vec3{-0.5f, 1.0f, 1.0f}));
}

TEST(CellSummary, PositionsCompletedAndScaled) {
  struct Case {
    const char* name;
    std::string file;
    Vec3 cart;
    Vec3 frac;
    std::string line;  // a line of the summary
  };
  const std::string type = " atomic coords... (types: 1=Fe)\n";
  const std::vector<Case> cases = {
      // Cell vectors A = (4,0,0), B = (1,3,0), C = (1,1,5) and the atom, scaled by 2: the
      // atom is at 0.25 A + 0.125 B + 0.25 C.
      {"Cartesian", " t\n 1 1 1 1 2.0 0\n unit cell...\n 4 0 0\n 1 3 0\n 1 1 5\n" + type +
       "   1   1  1.375  0.625  1.25  (Fe1)\n", {2.75f, 1.25f, 2.5f}, {0.25f, 0.125f, 0.25f},
       " Length of translation vector 2 =  6.32456    \n Length of translation vector 3 ="
       "  10.3923    \n"},
      // The edges double, the angles and the fractions stay as read.
      {"fractional", " t\n 2 2 1 1 2.0 0\n unit cell...\n 3 3 4\n 90 90 120\n\n" + type +
       "   1   1  0.5  0.5  0.25  (Fe1)\n", {1.5f, 2.598076f, 2.0f}, {0.5f, 0.5f, 0.25f},
       " Length of translation vector 3 =  8.00000    \n"
       " alpha =  90.0000    beta  =  90.0000    gamma =  120.000    \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SummaryResult r = summarise(c.file, "\n");
    ASSERT_EQ(r.console.error, "");
    expect_near(r.run.cell.positions[0].cart, c.cart, 1e-5f);
    expect_near(r.run.cell.positions[0].frac, c.frac, 1e-6f);
    EXPECT_NE(r.console.out.find(c.line), std::string::npos) << r.console.out;
  }
}

TEST(CellSummary, DegenerateCellsRunToTheModel) {
  struct Case {
    const char* name;
    std::string counts_and_cell;
    std::string atoms;
    std::string replies;
  };
  const std::string type = " atomic coords... (types: 1=Fe)\n";
  const std::vector<Case> cases = {
      {"zero edge", " 2 2 1 1 1.0 0\n unit cell...\n 0 2 2\n 90 90 90\n\n",
       "   1   1  0.5  0.5  0.5 (Fe1)\n", "\n1\n"},
      {"zero scale factor", " 2 2 1 1 0.0 0\n unit cell...\n 2 2 2\n 90 90 90\n\n",
       "   1   1  0.5  0.5  0.5 (Fe1)\n", "\n1\n"},
      {"flat cell by its angles", " 2 2 1 1 1.0 0\n unit cell...\n 2 2 2\n 90 90 180\n\n",
       "   1   1  0.5  0.5  0.5 (Fe1)\n", "\n1\n"},
      {"angles beyond a cell", " 2 2 1 1 1.0 0\n unit cell...\n 2 2 2\n 10 10 170\n\n",
       "   1   1  0.5  0.5  0.5 (Fe1)\n", "\n1\n"},
      // Three zero vectors: the singular pause once for the two atoms, then fractions
      // that are infinite, left as they are by the re-boxing.
      {"zero vectors", " 1 1 2 1 1.0 0\n unit cell...\n 0 0 0\n 0 0 0\n 0 0 0\n",
       "   1   1  1.0  0.0  0.0 (Fe1)\n   2   1  0.0  1.0  0.0\n", "x\n\n1\n1\n"},
      // Positions that overflow once scaled.
      {"overflowing scale", " 1 1 1 1 1e30 0\n unit cell...\n 1 0 0\n 0 1 0\n 0 0 1\n",
       "   1   1  1e10  -1e10  3e8 (Fe1)\n", "1\n1\n"},
      {"coordinates far out", " 2 2 1 1 1.0 0\n unit cell...\n 2 2 2\n 90 90 90\n\n",
       "   1   1  1e20  -3e7  5e6 (Fe1)\n", "1\n1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SummaryResult r = summarise(" t\n" + c.counts_and_cell + type + c.atoms, c.replies, true);
    EXPECT_EQ(r.console.error, "");
    EXPECT_EQ(r.console.stop, -1);
    EXPECT_NE(r.console.out.find(" Origin cell index = 14\n"), std::string::npos) << r.console.out;
    EXPECT_LE(occurrences(r.console.out, "singular matrix in ludcmp"), 1);
  }
}

TEST(CellSummary, ZeroWeightSumFallsBackToUnweighted) {
  std::string text = kCube2;
  text.replace(text.find(" 2 2 4 1 1.0 0"), 14, " 2 2 4 1 1.0 1");
  const SummaryResult w = summarise(text +
                                        "   1   1  0.0  0.0  0.0 0.0\n   2   1  0.5  0.5  0.5 0\n"
                                        "   3   1  0.5  0.0  0.0 0.0\n   4   1  0.0  0.5  0.0 0.\n",
                                    "\n");
  ASSERT_EQ(w.console.error, "");
  EXPECT_EQ(w.run.cell.weighting_mode, 0);
  EXPECT_EQ(w.run.file.weighting_mode, 1);  // what the file says stays as read
  EXPECT_EQ(occurrences(w.console.out, "**WARNING** Sum of weights"), 1);
  EXPECT_EQ(w.console.out.find("With weighting"), std::string::npos);
  EXPECT_EQ(w.console.out.find("Weighted number density"), std::string::npos);
  EXPECT_NE(w.console.out.find(" Number density =   0.50000000 atoms"), std::string::npos);
}

}  // namespace
}  // namespace kz
