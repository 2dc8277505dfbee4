// Tests of the bond-angle analysis: the whole report of a small molecule (console and
// .ban file), the number field, the 180-degree clamp and neighbours on the central atom.
#include "analysis/geometry/bond_angles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/degree_trig.h"
#include "Model/fortran_format.h"
#include "analysis/geometry/bond_geometry.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/zarn/console_run.h"
#include "tests/unit/zarn/hand_runs.h"

namespace kz {
namespace {

// The bond angles take the single-precision arc cosine, the cell angles Model's acos_deg
// in double precision: for this cosine the printed angles (G14.7, as in the reports)
// differ, so neither may stand in for the other.
TEST(BondAngles, ArcCosineIsSinglePrecisionNotTheCellAnglesOne) {
  const float cosine = 0.125000209f;
  EXPECT_EQ(fmt_g(acos_deg_single(cosine), 14, 7), "  82.81924    ");
  EXPECT_EQ(fmt_g(acos_deg(cosine), 14, 7), "  82.81923    ");
}

// The bond-angle analysis of a run's data on fresh lists, searching as the program does.
void angles(Console& con, const RunData& run) {
  NeighbourLists lists;
  bond_angle_analysis(con, run.names.base_name, run.model, PairSearch{}, lists);
}

TEST(BondAngles, WholeReportOfAMolecule) {
  // Atom 1 alone; atom 2 with three neighbours (90, 180 and 90 degrees) whose neighbours
  // each have one; atoms 6, 7, 9, 8 the corners of a unit square.
  ScratchDir dir;
  RunData run = hand_run(3, {{2, {10, 10, 10}},
                             {1, {0, 0, 0}},
                             {2, {1, 0, 0}},
                             {3, {0, 1, 0}},
                             {2, {-1, 0, 0}},
                             {1, {5, 0, 0}},
                             {1, {6, 0, 0}},
                             {2, {5, 1, 0}},
                             {3, {6, 1, 0}}});
  run.names.base_name = dir.file("mol");
  dir.write("mol.ban1", "taken");
  NeighbourLists lists;
  const ConsoleRun r = run_on_replies("0.9\n1.1\n", [&](Console& con) {
    bond_angle_analysis(con, run.names.base_name, run.model, PairSearch{}, lists);
  });
  EXPECT_TRUE(lists.from_bond_angles);

  const std::string report =
      " Specified range of distances for bonding is\n"
      " from 0.9000000     to  1.100000    \n"
      " Atom 1 has no neighbours in the specified range.\n"
      "\n"
      " Atom 2 (type 1) has 3 neighbours with bond angles as follows:\n"
      " Bond angle 3-2-4       =  90.00000     degrees  (atom types: 2-1-3)\n"
      " Bond angle 3-2-5       =  180.0000     degrees  (atom types: 2-1-2)\n"
      " Bond angle 4-2-5       =  90.00000     degrees  (atom types: 3-1-2)\n"
      " Mean bond angle =  120.0000     standard deviation =  51.96152    \n"
      "\n"
      " Atom 3 only one neighbour in the specified range.\n"
      " Atom 4 only one neighbour in the specified range.\n"
      " Atom 5 only one neighbour in the specified range.\n"
      "\n"
      " Atom 6 (type 1) has 2 neighbours with bond angles as follows:\n"
      " Bond angle 7-6-8       =  90.00000     degrees  (atom types: 1-1-2)\n"
      "\n"
      " Atom 7 (type 1) has 2 neighbours with bond angles as follows:\n"
      " Bond angle 6-7-9       =  90.00000     degrees  (atom types: 1-1-3)\n"
      "\n"
      " Atom 8 (type 2) has 2 neighbours with bond angles as follows:\n"
      " Bond angle 6-8-9       =  90.00000     degrees  (atom types: 1-2-3)\n"
      "\n"
      " Atom 9 (type 3) has 2 neighbours with bond angles as follows:\n"
      " Bond angle 7-9-8       =  90.00000     degrees  (atom types: 1-3-2)\n"
      "\n";
  EXPECT_EQ(dir.read("mol.ban2"), report);
  EXPECT_EQ(replace_all(r.out, dir.path(), "@"),
            " Bond angle A-B-C analysis will be restricted to\n"
            " atoms B which are in the origin cell.\n"
            " **WARNING**\n"
            " You must have at least one layer to obtain all bond angles\n"
            " Bond angles will be calculated for all bonds with length\n"
            " between a specified minimum & maximum.\n"
            " Give minimum bond length for coordination > "
            " Give maximum bond length for coordination > "
            " Calculating nearest neighbour info...\n"
            "\n"
            " Writing bond angle analysis to file @/mol.ban2\n"
            " No pre-existing version of file exists\n"
            " New file: @/mol.ban2\n" +
                report +
                "\n"
                " Bond angle analysis was written to file @/mol.ban2\n"
                "\n");
}

TEST(BondAngles, NumberFieldBeforeTheEqualsSign) {
  struct Case {
    int a, b, c;
    const char* want;
  };
  const Case cases[] = {
      {5, 12, 3, " Bond angle 5-12-3      ="},  // 4 columns of digits, 6 blanks
      {3, 2, 4, " Bond angle 3-2-4       ="},
      {123, 456, 789, " Bond angle 123-456-789 ="},    // 9 columns, 1 blank
      {1234, 567, 890, " Bond angle 1234-567-890 ="},  // 10 columns: one blank
      {188999, 189000, 3, " Bond angle 188999-189000-3 ="},
  };
  for (const Case& c : cases) EXPECT_EQ(bond_angle_label(c.a, c.b, c.c), c.want) << c.want;
}

TEST(BondAngles, StraightAngleClampedTo180) {
  // C = -3 A: a straight line whose single-precision cosine falls below -1.
  const Vec3 b{0, 0, 0}, a{0.1f, 0.2f, 1.2f}, c{-0.3f, -0.6f, -3.6f};
  float cosine = 0.0f;
  ASSERT_TRUE(bond_cosine(b, a, c, cosine));
  ASSERT_LT(cosine, -1.0f);
  ScratchDir dir;
  RunData run = hand_run(2, {{1, b}, {2, a}, {2, c}});
  run.names.base_name = dir.file("line");
  run_on_replies("1.0\n4.0\n", [&](Console& con) { angles(con, run); });
  EXPECT_NE(dir.read("line.ban1").find(" Bond angle 2-1-3       =  180.0000     degrees"),
            std::string::npos)
      << dir.read("line.ban1");
}

TEST(BondAngles, NeighbourOnTheCentralAtomIsLeftOut) {
  // Atoms 1 and 2 share a site (split site, minimum 0).
  ScratchDir dir;
  RunData run = hand_run(3, {{1, {0, 0, 0}}, {2, {0, 0, 0}}, {3, {1, 0, 0}}, {3, {0, 1, 0}}});
  run.names.base_name = dir.file("split");
  const ConsoleRun r = run_on_replies("0\n1.5\n", [&](Console& con) { angles(con, run); });
  const std::string ban = dir.read("split.ban1");
  EXPECT_EQ(ban.substr(0, ban.find(" Atom 2 ")),
            " Specified range of distances for bonding is\n"
            " from  0.000000     to  1.500000    \n"
            "\n"
            " Atom 1 (type 1) has 3 neighbours with bond angles as follows:\n"
            " Bond angle 2-1-3 left out: a neighbour lies on the central atom\n"
            " Bond angle 2-1-4 left out: a neighbour lies on the central atom\n"
            " Bond angle 3-1-4       =  90.00000     degrees  (atom types: 3-1-3)\n"
            "\n");
  // Atom 3 sees the shared site twice: an angle of 0, and a mean over three angles.
  EXPECT_NE(ban.find(" Bond angle 1-3-2       =  0.000000     degrees  (atom types: 1-3-2)\n"
                     " Bond angle 1-3-4       =  45.00000     degrees  (atom types: 1-3-3)\n"
                     " Bond angle 2-3-4       =  45.00000     degrees  (atom types: 2-3-3)\n"
                     " Mean bond angle =  30.00000     standard deviation =  25.98076    \n"),
            std::string::npos)
      << ban;
  for (const std::string& text : {ban, r.out}) {
    EXPECT_EQ(text.find("NaN"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
  }
}

}  // namespace
}  // namespace kz
