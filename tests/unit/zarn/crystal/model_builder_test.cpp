// The model builder: cell order and the origin cell, the size limit with the question
// asked again, and the maximum reliable distance.
#include "analysis/crystal/model_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/zarn/console_run.h"

namespace kz {
namespace {

// A file and its summary.
struct Crystal {
  StructureFile file;
  DerivedCell cell;
};

// A crystal of n atoms of types 1 and 2 in turn in an oblique cell, positions as the
// summary leaves them.
Crystal oblique_crystal(int n) {
  Crystal c;
  c.file.cell_mode = 2;
  c.file.coord_mode = 2;
  c.file.declared_types = 2;
  c.file.atom_types.resize(2);
  UnitCell& cell = c.cell.unit_cell;
  cell.vectors = {Vec3{4.0f, 0.0f, 0.0f}, Vec3{1.0f, 3.0f, 0.0f}, Vec3{0.5f, 0.25f, 5.0f}};
  cell.dmin = 2.4565f;
  cell.dmax = 7.0f;
  for (int i = 0; i < n; ++i) {
    CellAtom atom;
    atom.type = 1 + i % 2;
    c.file.cell_atoms.push_back(atom);
    c.cell.positions.push_back({{0.1f * static_cast<float>(i), 0.2f, 0.3f}, {0, 0, 0}});
  }
  return c;
}

// The model built on `replies`, and the console.
struct Built {
  ModelAtoms model;
  ConsoleRun console;
};
Built build(const Crystal& c, const std::string& replies) {
  Built b;
  b.console =
      run_on_replies(replies, [&](Console& con) { b.model = build_model(con, c.file, c.cell); });
  return b;
}

TEST(ModelBuilder, CellsInOrderAroundTheOriginCell) {
  struct Case {
    int layers;
    int origin;
  };
  for (const Case& c : std::vector<Case>{{0, 1}, {1, 14}, {2, 63}}) {
    SCOPED_TRACE(c.layers);
    const Crystal crystal = oblique_crystal(3);
    const Built b = build(crystal, std::to_string(c.layers) + "\n");
    ASSERT_EQ(b.console.error, "");
    const ModelAtoms& model = b.model;
    const int f = 2 * c.layers + 1;
    EXPECT_EQ(model.f(), f);
    EXPECT_EQ(model.count(), 3 * f * f * f);
    ASSERT_EQ(model.type.size(), model.pos.size());
    EXPECT_EQ(model.atoms_per_cell(), 3);
    EXPECT_EQ(model.origin_cell(), c.origin);
    EXPECT_NE(b.console.out.find(" Origin cell index = " + std::to_string(c.origin) + "\n"),
              std::string::npos);
    // Model atom k is cell atom (k-1) mod natoms in cell (k-1) div natoms, v innermost.
    const auto& v = crystal.cell.unit_cell.vectors;
    for (int k = 1; k <= model.count(); ++k) {
      const int cell = (k - 1) / 3, i = (k - 1) % 3;
      const float t = static_cast<float>(cell / (f * f)), u = static_cast<float>(cell / f % f),
                  w = static_cast<float>(cell % f);
      const Vec3& cart = crystal.cell.positions[static_cast<std::size_t>(i)].cart;
      EXPECT_EQ(model.cell_atom(k), i + 1);
      EXPECT_EQ(model.cell_of(k), cell + 1);
      EXPECT_EQ(model.type[static_cast<std::size_t>(k - 1)], crystal.file.atom(i + 1).type);
      for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(model.pos[static_cast<std::size_t>(k - 1)][d],
                    cart[d] + t * v[0][d] + u * v[1][d] + w * v[2][d], 1e-5f)
            << "model atom " << k;
    }
    // The origin cell is shifted by L(A+B+C).
    const Vec3& first = model.pos[static_cast<std::size_t>(model.origin_first() - 1)];
    const float l = static_cast<float>(c.layers);
    EXPECT_NEAR(first[2], 0.3f + l * 5.0f, 1e-5f);
    EXPECT_NEAR(first[0], 0.0f + l * 5.5f, 1e-5f);
  }
}

TEST(ModelBuilder, ModelAbove189000AtomsAsksAgain) {
  // L = 2 would make 875000 atoms; a negative L is asked again at once.
  const Built b = build(oblique_crystal(7000), "2\n-1\n1\n");
  const ConsoleRun& r = b.console;
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(b.model.layers, 1);
  EXPECT_EQ(b.model.count(), 189000);
  EXPECT_EQ(b.model.atoms_per_cell(), 7000);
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
  Crystal c = oblique_crystal(1);
  c.cell.unit_cell.dmin = 4.913f;
  const std::string out = build(c, "1\n").console.out;
  EXPECT_EQ(reliable_r_text(1, 4.913f), " Maximum reliable r =   4.91300    ");
  EXPECT_NE(out.find(" Give number of layers > " + reliable_r_text(1, 4.913f) + "\n"),
            std::string::npos)
      << out;
}

TEST(ModelBuilder, MoleculeIsOneCopyWithoutQuestion) {
  Crystal c = oblique_crystal(12);
  c.file.cell_mode = 0;
  c.cell.unit_cell.vectors = {};
  const Built b = build(c, "");
  ASSERT_EQ(b.console.error, "");
  EXPECT_EQ(b.console.out,
            " Number of atoms in model =        12\n"
            " Calculated number of pairs =           132\n"
            " Origin cell index = 1\n");
  EXPECT_EQ(b.model.count(), 12);
  EXPECT_EQ(b.model.pos[11], c.cell.positions[11].cart);
}

}  // namespace
}  // namespace kz
