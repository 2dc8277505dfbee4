// Expansion of single atoms: wrapping, duplicates, special positions, axis swaps, stops.
#include "converter/expansion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "Model/run_stop.h"
#include "converter/run_state.h"

namespace kz {
namespace {

ConverterRun run_for(int group, int setting, float tolerance = 1.5e-4f) {
  ConverterRun run;
  run.sg_number = group;
  run.setting = setting;
  run.dup_tolerance = tolerance;
  run.cell = Cell{5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f};
  return run;
}

int expand(ConverterRun& run, float x, float y, float z, std::ostream& out) {
  return do_atom(out, run, x, y, z, "", "Na", 1.0f, 1);
}

TEST(Reg, WrapsIntoTheCellAndAlwaysEnds) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {
      {1.0f, 0.0f},          {-1.0f, 0.0f},        {-1e-9f, 0.0f},  // -1e-9 + 1 rounds to 1
      {-0.0f, 0.0f},         {-3e7f, 0.0f},        {0.99999994f, 0.99999994f},
      {-0.25f, 0.75f},       {2.5f, 0.5f},         {-2.75f, 0.25f},
      {-1e30f, 0.0f},        {1e30f, 0.0f},        {-8388609.0f, 0.0f},
      {-INFINITY, 0.0f},     {INFINITY, 0.0f},     {NAN, 0.0f},
  };
  for (const Case& c : cases) {
    float x = c.in, y = c.in, z = c.in;
    reg(x, y, z);
    EXPECT_EQ(x, c.out) << c.in;
    EXPECT_FALSE(std::signbit(x)) << c.in;
    EXPECT_EQ(y, x);
    EXPECT_EQ(z, x);
  }
}

TEST(Addit, DuplicatesAreFoundPerCoordinateModuloOne) {
  struct Case {
    float kept, candidate, tolerance;
    bool appended;
  };
  const Case cases[] = {
      {0.0f, 0.99995f, 1.5e-4f, false},  // 0.99995 apart is 0.00005 apart
      {0.99995f, 0.0f, 1.5e-4f, false},
      {0.5f, 0.5001f, 1.5e-4f, false},
      {0.25f, 0.5f, 0.25f, true},        // a difference equal to the tolerance is kept
      {0.0f, 0.75f, 0.25f, true},        // 1 - 0.75 = 0.25: equal again, kept
      {0.3f, 0.3f, 0.0f, true},          // tolerance 0 removes nothing
      {0.3f, 0.3f, -1.0f, true},
  };
  for (const Case& c : cases) {
    std::vector<AtomEntry> list(2);
    list[1].x = c.kept;
    list[1].y = 0.5f;
    list[1].z = 0.5f;
    const bool added = addit(list, 1, c.candidate, 0.5f, 0.5f, c.tolerance, "O ", 0.5f);
    EXPECT_EQ(added, c.appended) << c.kept << " vs " << c.candidate << " tol " << c.tolerance;
    EXPECT_EQ(list.size(), c.appended ? 3u : 2u);
  }
  // Entries before `first` belong to other atoms and are never compared.
  std::vector<AtomEntry> list(1);
  EXPECT_TRUE(addit(list, 1, 0.0f, 0.0f, 0.0f, 1.5e-4f, "O ", 1.0f));
  EXPECT_EQ(list[1].element, "O ");
  EXPECT_EQ(list[1].weight, 1.0f);
  // All three coordinates must agree.
  EXPECT_TRUE(addit(list, 1, 0.0f, 0.0f, 0.5f, 1.5e-4f, "O ", 1.0f));
}

TEST(DoAtom, SpecialPositionsKeepTheirMultiplicity) {
  struct Case {
    int group, setting;
    float x, y, z;
    int npos;
  };
  const Case cases[] = {
      {1, 1, 0.3f, 0.2f, 0.1f, 1},
      {2, 1, 0.0f, 0.0f, 0.0f, 1},
      {2, 1, 0.5f, 0.0f, 0.5f, 1},
      {2, 1, 0.1f, 0.2f, 0.3f, 2},
      {225, 1, 0.0f, 0.0f, 0.0f, 4},   // NaCl 4a
      {225, 1, 0.5f, 0.5f, 0.5f, 4},   // NaCl 4b
      {225, 1, 0.1234f, 0.2345f, 0.3456f, 192},
      {166, 1, 0.0f, 0.0f, 0.0f, 3},   // hexagonal axes: three lattice points
      {166, 2, 0.0f, 0.0f, 0.0f, 1},   // rhombohedral axes
      {166, 1, 0.1234f, 0.2345f, 0.3456f, 36},
      {166, 2, 0.1234f, 0.2345f, 0.3456f, 12},
      {146, 1, 0.0f, 0.0f, 0.25f, 3},
      {146, 2, 0.25f, 0.25f, 0.25f, 1},
      {15, 3, 0.25f, 0.25f, 0.25f, 4},  // I12/a1: an inversion centre
  };
  for (const Case& c : cases) {
    ConverterRun run = run_for(c.group, c.setting);
    std::ostringstream out;
    EXPECT_EQ(expand(run, c.x, c.y, c.z, out), c.npos) << c.group << ":" << c.setting;
    EXPECT_EQ(static_cast<int>(run.atom_list.size()), c.npos);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(run.first_atom_done, 1);
  }
}

TEST(DoAtom, PositionsAreWrappedAndNeverNegativeZero) {
  ConverterRun run = run_for(2, 1);
  std::ostringstream out;
  ASSERT_EQ(expand(run, 0.0f, 0.2f, 0.3f, out), 2);
  const AtomEntry& second = run.atom_list[1];
  EXPECT_EQ(second.x, 0.0f);
  EXPECT_FALSE(std::signbit(second.x));  // -x of 0 is -0.0 before wrapping
  EXPECT_EQ(second.y, 0.8f);
  EXPECT_EQ(second.z, 0.7f);
  EXPECT_EQ(second.element, "Na");
  EXPECT_EQ(second.label, std::string(15, ' '));
  // The I block of C2/c setting 3 goes above 1 before the wrap: -x+1/2 + 1/2.
  ConverterRun c2c = run_for(15, 3, 0.0f);
  ASSERT_EQ(expand(c2c, 0.1f, 0.2f, 0.3f, out), 8);
  for (const AtomEntry& a : c2c.atom_list) {
    EXPECT_TRUE(a.x >= 0.0f && a.x < 1.0f && a.y >= 0.0f && a.y < 1.0f && a.z >= 0.0f &&
                a.z < 1.0f);
  }
  EXPECT_FLOAT_EQ(c2c.atom_list[5].x, 0.9f);  // (-x+1, y+1/2, -z+1/2)
  EXPECT_FLOAT_EQ(c2c.atom_list[5].y, 0.7f);
  EXPECT_FLOAT_EQ(c2c.atom_list[5].z, 0.2f);
}

TEST(DoAtom, ToleranceZeroKeepsCoincidingPositions) {
  ConverterRun run = run_for(225, 1, 0.0f);
  std::ostringstream out;
  EXPECT_EQ(expand(run, 0.0f, 0.0f, 0.0f, out), 192);
}

TEST(DoAtom, SiteLabelOnTheAtomsFirstEntryOnly) {
  EXPECT_EQ(site_label("Fe", 12, "8c  "), "(Fe12 8c)      ");
  EXPECT_EQ(site_label("O ", 3, "    "), "(O3)           ");
  EXPECT_EQ(site_label("Fe", 123456, "192l").size(), 15u);
  ConverterRun run = run_for(2, 1);
  std::ostringstream out;
  float x = 0.1f, y = 0.2f, z = 0.3f;
  do_atom(out, run, x, y, z, "2i", "Fe", 0.5f, 12);
  EXPECT_EQ(run.atom_list[0].label, "(Fe12 2i)      ");
  EXPECT_EQ(run.atom_list[0].weight, 0.5f);
  EXPECT_EQ(run.atom_list[1].weight, 0.5f);
  EXPECT_EQ(run.atom_list[1].label, std::string(15, ' '));
}

TEST(DoAtom, AxisSwapPermutesCellOnceAndEveryAtom) {
  ConverterRun run = run_for(29, 2);  // code 2: (y, x, z)
  run.cell = Cell{1.0f, 2.0f, 3.0f, 90.0f, 90.0f, 90.0f};
  std::ostringstream out;
  float x = 0.1f, y = 0.2f, z = 0.3f;
  EXPECT_EQ(do_atom(out, run, x, y, z, "", "O ", 1.0f, 1), 4);
  EXPECT_EQ(out.str(), " ** NB axes have been swapped **\n");
  EXPECT_EQ(run.cell.a, 2.0f);
  EXPECT_EQ(run.cell.b, 1.0f);
  EXPECT_EQ(x, 0.2f);
  EXPECT_EQ(y, 0.1f);
  EXPECT_EQ(run.atom_list[0].x, 0.2f);
  EXPECT_EQ(run.atom_list[0].y, 0.1f);
  float x2 = 0.4f, y2 = 0.5f, z2 = 0.6f;
  std::ostringstream out2;
  do_atom(out2, run, x2, y2, z2, "", "O ", 1.0f, 2);
  EXPECT_EQ(out2.str(), "");
  EXPECT_EQ(run.cell.a, 2.0f);
  EXPECT_EQ(x2, 0.5f);
  EXPECT_EQ(run.atom_list[4].x, 0.5f);
  // Setting 1 leaves everything alone.
  ConverterRun plain = run_for(29, 1);
  float x3 = 0.1f, y3 = 0.2f, z3 = 0.3f;
  std::ostringstream out3;
  do_atom(out3, plain, x3, y3, z3, "", "O ", 1.0f, 1);
  EXPECT_EQ(out3.str(), "");
  EXPECT_EQ(plain.cell.a, 5.0f);
  EXPECT_EQ(x3, 0.1f);
}

// Distance between fractional positions in a monoclinic cell (beta between a and c),
// shortest over neighbouring cells.
double distance(const Cell& c, const AtomEntry& p, const AtomEntry& q) {
  const double cb = std::cos(c.beta * 3.14159265358979 / 180.0);
  double best = 1e30;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j)
      for (int k = -1; k <= 1; ++k) {
        const double dx = q.x - p.x + i, dy = q.y - p.y + j, dz = q.z - p.z + k;
        const double d2 = c.a * c.a * dx * dx + c.b * c.b * dy * dy + c.c * c.c * dz * dz +
                          2.0 * c.a * c.c * cb * dx * dz;
        best = std::min(best, std::sqrt(d2));
      }
  return best;
}

TEST(DoAtom, MonoclinicAxisSwapKeepsDistances) {
  const Cell given{5.1f, 7.3f, 9.7f, 90.0f, 103.0f, 90.0f};
  ConverterRun run = run_for(15, 9);
  run.cell = given;
  AtomEntry a0, b0;
  a0.x = 0.1f, a0.y = 0.2f, a0.z = 0.3f;
  b0.x = 0.25f, b0.y = 0.35f, b0.z = 0.1f;
  const double before = distance(given, a0, b0);
  std::ostringstream out;
  float x = a0.x, y = a0.y, z = a0.z;
  ASSERT_EQ(do_atom(out, run, x, y, z, "", "O ", 1.0f, 1), 8);
  x = b0.x, y = b0.y, z = b0.z;
  ASSERT_EQ(do_atom(out, run, x, y, z, "", "O ", 1.0f, 2), 8);
  EXPECT_EQ(run.cell.a, 9.7f);
  EXPECT_EQ(run.cell.b, 7.3f);
  EXPECT_EQ(run.cell.c, 5.1f);
  // Every pair of generated positions keeps its distance under the swap.
  EXPECT_NEAR(distance(run.cell, run.atom_list[0], run.atom_list[8]), before, 1e-4);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(distance(run.cell, run.atom_list[i], run.atom_list[8 + i]), before, 1e-4)
        << i;
  }
}

TEST(SwapAxes, CodesAndModes) {
  struct Case {
    int code, mode;
    float p, q, r;
  };
  const Case cases[] = {
      {1, 0, 0.1f, -0.2f, 0.5f},  {2, 0, -0.2f, 0.1f, 0.5f}, {3, 0, -0.2f, 0.5f, 0.1f},
      {4, 0, 0.5f, -0.2f, 0.1f},  {5, 0, 0.5f, 0.1f, -0.2f}, {6, 0, 0.1f, 0.5f, -0.2f},
      {7, 0, 0.5f, 0.2f, 0.1f},   {4, 1, 0.5f, 0.2f, 0.1f},  {2, 1, 0.2f, 0.1f, 0.5f},
  };
  const float in[3] = {0.1f, -0.2f, 0.5f};
  for (const Case& c : cases) {
    float p = in[0], q = in[1], r = in[2];
    std::ostringstream out;
    swap_axes(out, c.code, c.mode, p, q, r);
    float ep = c.p, eq = c.q, er = c.r;
    if (c.mode == 0 && c.code != 1) reg(ep, eq, er);
    EXPECT_EQ(p, ep) << c.code << "/" << c.mode;
    EXPECT_EQ(q, eq) << c.code << "/" << c.mode;
    EXPECT_EQ(r, er) << c.code << "/" << c.mode;
    EXPECT_EQ(out.str(), "");
  }
  float p = -0.1f, q = 0.2f, r = 0.3f;
  std::ostringstream out;
  swap_axes(out, 9, 1, p, q, r);
  EXPECT_EQ(out.str(), " ** ERROR: only settings 1 to 6 are possible\n");
  EXPECT_EQ(p, 0.1f);
}

TEST(DoAtom, FullAtomListStopsBeforeAnyPositionIsStored) {
  ConverterRun run = run_for(177, 1);  // P622: 12 positions
  run.atom_list.resize(2488);
  std::ostringstream out;
  float x = 0.1f, y = 0.2f, z = 0.3f;
  try {
    do_atom(out, run, x, y, z, "", "O ", 1.0f, 1);
    FAIL() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.status, kExitError);
  }
  EXPECT_EQ(out.str(),
            " **ERROR in subroutine set_ele\n"
            " Array size exceeded\n"
            " Array size max_at = 2500\n"
            " Program attempted to access up to element number 2501\n");
  EXPECT_EQ(run.atom_list.size(), 2489u);  // only the atom's own entry
  // One entry fewer in use: the 12 positions fit up to entry 2500.
  ConverterRun fits = run_for(177, 1);
  fits.atom_list.resize(2487);
  std::ostringstream out2;
  x = 0.1f, y = 0.2f, z = 0.3f;
  EXPECT_EQ(do_atom(out2, fits, x, y, z, "", "O ", 1.0f, 1), 12);
  EXPECT_EQ(fits.atom_list.size(), 2499u);
}

TEST(DoAtom, GroupOrSettingWithoutPositionsStops) {
  struct Case {
    int group, setting;
    const char* text;
  };
  const Case cases[] = {
      {18, 1, " ** ERROR : Unprogrammed space group encountered **\n Space group =18\n"},
      {0, 1, " ** ERROR : Unprogrammed space group encountered **\n Space group =0\n"},
      {231, 1, " ** ERROR : Unprogrammed space group encountered **\n Space group =231\n"},
      {29, 7,
       " ** ERROR : Unprogrammed setting requested **\n Space group = 29\n"
       " Requested setting = 7\n"},
      {15, 8,
       " ** ERROR : Unprogrammed setting requested **\n Space group = 15\n"
       " Requested setting = 8\n"},
  };
  for (const Case& c : cases) {
    ConverterRun run = run_for(c.group, c.setting);
    std::ostringstream out;
    float x = 0.1f, y = 0.2f, z = 0.3f;
    try {
      do_atom(out, run, x, y, z, "", "O ", 1.0f, 4);
      ADD_FAILURE() << "no stop for " << c.group << ":" << c.setting;
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.status, kExitError);
    }
    EXPECT_EQ(out.str(), c.text);
    ASSERT_EQ(run.atom_list.size(), 1u);
    EXPECT_EQ(run.atom_list[0].label, "(O4)           ");
  }
  // A group with one entry accepts any setting number.
  ConverterRun run = run_for(225, 5);
  std::ostringstream out;
  EXPECT_EQ(expand(run, 0.0f, 0.0f, 0.0f, out), 4);
}

}  // namespace
}  // namespace kz
