// The model builder: cell order and the origin cell, the size limit with the question
// asked again, and the block title.
#include "analysis/crystal/model_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/zarn/console_run.h"

namespace kz {
namespace {

// A crystal of n atoms of types 1 and 2 in turn in an oblique cell, positions as the summary leaves them.
ZarnRun oblique_crystal(int n) {
  ZarnRun run;
  run.cell_mode = 2;
  run.coord_mode = 2;
  run.natoms = n;
  run.ntypes = 2;
  run.names.structure_file_name = "Quartz.zarn";
  run.cell.vectors = {Vec3{4.0f, 0.0f, 0.0f}, Vec3{1.0f, 3.0f, 0.0f}, Vec3{0.5f, 0.25f, 5.0f}};
  run.cell.dmin = 2.4565f;
  run.cell.dmax = 7.0f;
  for (int i = 0; i < n; ++i) {
    CellAtom atom;
    atom.type = 1 + i % 2;
    atom.cart = {0.1f * static_cast<float>(i), 0.2f, 0.3f};
    run.cell_atoms.push_back(atom);
  }
  return run;
}

TEST(ModelBuilder, CellsInOrderAroundTheOriginCell) {
  struct Case {
    int layers;
    int origin;
  };
  for (const Case& c : std::vector<Case>{{0, 1}, {1, 14}, {2, 63}}) {
    SCOPED_TRACE(c.layers);
    ZarnRun run = oblique_crystal(3);
    const ConsoleRun r =
        run_on_replies(std::to_string(c.layers) + "\n", [&](Console& con) { build_model(con, run); });
    ASSERT_EQ(r.error, "");
    const int f = 2 * c.layers + 1;
    EXPECT_EQ(run.model.f(), f);
    EXPECT_EQ(run.model.count(), 3 * f * f * f);
    ASSERT_EQ(run.model.pos.size(), static_cast<std::size_t>(run.model.count()));
    EXPECT_EQ(run.model.origin_cell(), c.origin);
    EXPECT_NE(r.out.find(" Origin cell index = " + std::to_string(c.origin) + "\n"),
              std::string::npos);
    // Model atom k is cell atom (k-1) mod natoms in cell (k-1) div natoms, v innermost.
    const auto& v = run.cell.vectors;
    for (int k = 1; k <= run.model.count(); ++k) {
      const int cell = (k - 1) / 3, i = (k - 1) % 3;
      const float t = static_cast<float>(cell / (f * f)), u = static_cast<float>(cell / f % f),
                  w = static_cast<float>(cell % f);
      const CellAtom& atom = run.cell_atoms[static_cast<std::size_t>(i)];
      EXPECT_EQ(run.model.type[static_cast<std::size_t>(k - 1)], atom.type);
      for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(run.model.pos[static_cast<std::size_t>(k - 1)][d],
                    atom.cart[d] + t * v[0][d] + u * v[1][d] + w * v[2][d], 1e-5f)
            << "model atom " << k;
    }
    // The origin cell is shifted by L(A+B+C).
    const Vec3& first = run.model.pos[static_cast<std::size_t>(run.model.origin_first() - 1)];
    const float l = static_cast<float>(c.layers);
    EXPECT_NEAR(first[2], 0.3f + l * 5.0f, 1e-5f);
    EXPECT_NEAR(first[0], 0.0f + l * 5.5f, 1e-5f);
  }
}

TEST(ModelBuilder, ModelAbove189000AtomsAsksAgain) {
  ZarnRun run = oblique_crystal(7000);
  // L = 2 would make 875000 atoms; a negative L is asked again at once.
  const ConsoleRun r = run_on_replies("2\n-1\n1\n", [&](Console& con) { build_model(con, run); });
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(run.model.layers, 1);
  EXPECT_EQ(run.model.count(), 189000);
  EXPECT_EQ(run.model.pos.size(), 189000u);
  EXPECT_NE(r.out.find(" Number of atoms in model =    875000\n"
                       " Calculated number of pairs =    6124993000\n"
                       "\n"
                       " ** The requested number of layers results in too many\n"
                       " ** atoms for the program. The maximum allowed number of\n"
                       " ** atoms in the model is 189000\n"
                       "\n"
                       " Maximum possible r is number of layers+1 times "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" Give number of layers >  Give number of layers >  Maximum reliable r ="),
            std::string::npos);
  EXPECT_EQ(occurrences(r.out, "** atoms in the model is"), 1);
  EXPECT_NE(r.out.find(" Number of atoms in model =    189000\n"
                       " Calculated number of pairs =    1322993000\n"),
            std::string::npos);
}

// The maximum reliable distance of the accepted number of layers, in the line that the
// .RDF blocks' title repeats.
TEST(ModelBuilder, MaximumReliableDistanceOfTheLayers) {
  ZarnRun run = oblique_crystal(1);
  run.cell.dmin = 4.913f;
  const ConsoleRun r =
      run_on_replies("1\n", [&](Console& con) { build_model(con, run); });
  EXPECT_EQ(reliable_r_text(1, 4.913f), " Maximum reliable r =   4.91300    ");
  EXPECT_NE(r.out.find(" Give number of layers > " + reliable_r_text(1, 4.913f) + "\n"),
            std::string::npos)
      << r.out;
}

TEST(ModelBuilder, MoleculeIsOneCopyWithoutQuestion) {
  ZarnRun run = oblique_crystal(12);
  run.cell_mode = 0;
  run.cell.vectors = {};
  const ConsoleRun r = run_on_replies("", [&](Console& con) { build_model(con, run); });
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.out,
            " Number of atoms in model =        12\n"
            " Calculated number of pairs =           132\n"
            " Origin cell index = 1\n");
  EXPECT_EQ(run.model.count(), 12);
  EXPECT_EQ(run.model.pos[11], run.cell_atoms[11].cart);
}

}  // namespace
}  // namespace kz
