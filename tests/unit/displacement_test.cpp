// Tests of the mean-square displacements and the .urms file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "converter/displacement.h"
#include "scratch_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

UniqueAtom site(const std::string& element, int serial, int type, int multiplicity,
                float occupancy, float biso) {
  UniqueAtom u;
  u.element = element;
  u.serial = serial;
  u.type = type;
  u.multiplicity = multiplicity;
  u.occupancy = occupancy;
  u.biso = biso;
  return u;
}

ConverterRun run_in(const ScratchDir& dir, const std::vector<std::string>& symbols) {
  ConverterRun run;
  run.base_name = dir.file("x");
  run.base_len = static_cast<int>(run.base_name.size());
  run.cell = {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f};
  run.types.symbols = symbols;
  run.types.ntypes = static_cast<int>(symbols.size());
  run.isofound = true;
  return run;
}

std::string step(ConverterRun& run, const std::string& replies) {
  ScriptedConsole con(replies);
  displacement_step(con, run);
  return con.written();
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// U_eq = 1/3 sum_ij U_ij a*_i a*_j (a_i . a_j), from the cell vectors in double precision.
double u_equivalent(double a, double b, double c, double al, double be, double ga,
                    const float u[6]) {
  const double d = M_PI / 180.0;
  const double v[3][3] = {
      {a, 0, 0},
      {b * std::cos(ga * d), b * std::sin(ga * d), 0},
      {c * std::cos(be * d), c * (std::cos(al * d) - std::cos(be * d) * std::cos(ga * d)) /
                                 std::sin(ga * d), 0}};
  double w[3][3];
  std::copy(&v[0][0], &v[0][0] + 9, &w[0][0]);
  w[2][2] = std::sqrt(c * c - w[2][0] * w[2][0] - w[2][1] * w[2][1]);
  auto cross = [](const double* p, const double* q, double* r) {
    r[0] = p[1] * q[2] - p[2] * q[1];
    r[1] = p[2] * q[0] - p[0] * q[2];
    r[2] = p[0] * q[1] - p[1] * q[0];
  };
  auto dot = [](const double* p, const double* q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; };
  double rc[3][3];
  cross(w[1], w[2], rc[0]);
  cross(w[2], w[0], rc[1]);
  cross(w[0], w[1], rc[2]);
  const double vol = dot(w[0], rc[0]);
  double len[3];
  for (int i = 0; i < 3; ++i) len[i] = std::sqrt(dot(rc[i], rc[i])) / vol;
  const double uu[3][3] = {{u[0], u[3], u[4]}, {u[3], u[1], u[5]}, {u[4], u[5], u[2]}};
  double sum = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sum += uu[i][j] * len[i] * len[j] * dot(w[i], w[j]);
  return sum / 3.0;
}

TEST(UsqAve, MatchesTheEquivalentIsotropicValue) {
  struct Case {
    const char* what;
    float cell[6];
    float u[6];
  };
  const std::vector<Case> cases = {
      {"orthogonal", {5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f},
       {0.01f, 0.02f, 0.03f, 0.004f, 0.0f, 0.0f}},
      {"hexagonal", {4.913f, 4.913f, 5.405f, 90.0f, 90.0f, 120.0f},
       {0.0066f, 0.0052f, 0.0060f, 0.0026f, -0.0001f, -0.0002f}},
      {"monoclinic", {8.6f, 12.9f, 7.2f, 90.0f, 116.0f, 90.0f},
       {0.012f, 0.009f, 0.015f, 0.0f, 0.004f, 0.0f}},
      {"triclinic", {7.1f, 7.6f, 9.9f, 103.5f, 91.2f, 84.7f},
       {0.02f, 0.015f, 0.03f, -0.003f, 0.002f, 0.005f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float got = usq_ave(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5], c.u);
    const double want = u_equivalent(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4],
                                     c.cell[5], c.u);
    EXPECT_NEAR(got, want, 1e-6 * want);
  }
}

TEST(Displacement, RockSaltFromB) {
  ScratchDir dir;
  ConverterRun run = run_in(dir, {"Na", "Cl"});
  run.unique_atoms = {site("Na", 1, 1, 4, 1.0f, 1.65f), site("Cl", 1, 2, 4, 1.0f, 1.33f)};
  const std::string console = step(run, "\n\n\n");
  EXPECT_EQ(dir.read("x.urms"), " 5\n"
                                " 1 1 1 1  0.20444\n"
                                " 1 2 1 1  0.19427\n"
                                " 2 1 1 1  0.19427\n"
                                " 2 2 1 1  0.18355\n"
                                " 0 0 1 1  0.19427\n");
  EXPECT_TRUE(has(console, " Give option (2) >  Options for interpreting 'Biso' data...\n"));
  EXPECT_TRUE(has(console, "\n Na1:    <u2>= 0.02090  sqrt(<u2>) 0.14456\n"
                           " Cl1:    <u2>= 0.01684  sqrt(<u2>) 0.12979\n"));
  EXPECT_TRUE(has(console, " Average mean square dispacements for elements...\n"
                           " Type 1:  Na  <u2>= 0.02090  sqrt(<u2>) 0.14456\n"
                           " Type 2:  Cl  <u2>= 0.01684  sqrt(<u2>) 0.12979\n"));
  EXPECT_TRUE(has(console, " Average for all atoms:  <u2>= 0.01887  sqrt(<u2>) 0.13737\n"));
  EXPECT_TRUE(has(console, " 1-2 Na-Cl :  <u2>= 0.03774  sqrt(<u2>) 0.19427\n"));
  EXPECT_TRUE(has(console, " Creating file " + dir.file("x.urms") + "\n"));
  EXPECT_FALSE(run.error_flag);
}

TEST(Displacement, FileNamedAfterTheWholeBaseName) {
  // A name typed with a trailing blank: base_len counts it, the .urms name does not.
  ScratchDir dir;
  ConverterRun run = run_in(dir, {"Na"});
  run.base_name = dir.file("x") + std::string(3, ' ');
  run.base_len = static_cast<int>(dir.file("x").size()) + 1;
  run.unique_atoms = {site("Na", 1, 1, 4, 1.0f, 1.65f)};
  const std::string console = step(run, "\n\n\n");
  EXPECT_TRUE(has(console, " Creating file " + dir.file("x.urms") + "\n")) << console;
  EXPECT_EQ(dir.read("x.urms"), " 2\n 1 1 1 1  0.20444\n 0 0 1 1  0.20444\n");
}

TEST(Displacement, WhenTheStepIsNotRun) {
  struct Case {
    const char* what;
    int file_option;
    bool full_multiplicity;
    std::string replies;
    std::string console;
  };
  const std::vector<Case> cases = {
      {".xref input", 1, false, "", ""},
      {"no multiplicities", 2, false, "",
       " Full multiplicity data not available\n"
       " Atomic displacement calculations will not be done\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ConverterRun run = run_in(dir, {"O "});
    run.file_option = c.file_option;
    run.full_multiplicity = c.full_multiplicity;
    run.unique_atoms = {site("O ", 1, 1, 0, 1.0f, 0.5f)};
    EXPECT_EQ(step(run, c.replies), c.console);
    EXPECT_FALSE(dir.exists("x.urms"));
  }
  ScratchDir dir;
  ConverterRun run = run_in(dir, {"O "});
  run.unique_atoms = {site("O ", 1, 1, 2, 1.0f, 0.5f)};
  const std::string console = step(run, "0\n");
  EXPECT_TRUE(has(console, " Give 1 to create a .URMS temperature factor file, or 0 otherwise (1) > "));
  EXPECT_FALSE(has(console, "Options"));
  EXPECT_FALSE(dir.exists("x.urms"));
}

TEST(Displacement, FactorChoicesAndWarnings) {
  struct Case {
    const char* what;
    std::string replies;  // after the "create file" answer
    bool isofound, anisofound;
    float biso, u11, gamma;
    float usq;
    std::vector<std::string> lines;  // must appear
    bool flag;
  };
  const std::vector<Case> cases = {
      {"B of 0.5: default Biso", "\n\n", true, false, 0.5f, 0, 90.0f, 0.5f / 78.95684f,
       {" Give option (2) > \n"}, false},
      {"B of 0.01: default <u2>", "\n\n", true, false, 0.01f, 0, 90.0f, 0.01f,
       {" Give option (1) > \n"}, false},
      {"all B zero", "\n\n", true, false, 0.0f, 0, 90.0f, 0.0f,
       {" **WARNING** All factors equal to zero ?\n"}, true},
      {"no B column", "\n\n", false, false, 0.0f, 0, 90.0f, 0.0f,
       {" **WARNING** Isotropic factors not found in .CIF file\n"}, true},
      {"right angles", "1\n", false, true, 0, 0.03f, 90.0f, 0.01f,
       {" All cell angles are 90 degrees\n"}, false},
      {"no aniso loop", "1\n", false, false, 0, 0.0f, 90.0f, 0.0f,
       {" **WARNING** Anisotropic factors not found in .CIF file\n"}, true},
      {"all U zero", "1\n", false, true, 0, 0.0f, 90.0f, 0.0f,
       {" **WARNING** All factors equal to zero ?\n"}, true},
      {"a menu answer not offered", "3\n\n\n", true, false, 0.5f, 0, 90.0f, 0.5f / 78.95684f,
       {" Give option (2) >  Options...\n"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ConverterRun run = run_in(dir, {"O "});
    run.isofound = c.isofound;
    run.anisofound = c.anisofound;
    run.cell.gamma = c.gamma;
    UniqueAtom a = site("O ", 1, 1, 2, 1.0f, c.biso);
    a.u[0] = c.u11;
    run.unique_atoms = {a};
    const std::string console = step(run, "\n" + c.replies);
    EXPECT_FLOAT_EQ(run.unique_atoms[0].usq, c.usq);
    for (const std::string& line : c.lines) EXPECT_TRUE(has(console, line)) << console;
    EXPECT_EQ(run.error_flag, c.flag);
    EXPECT_TRUE(dir.exists("x.urms"));
  }
  // An angle just off 90 degrees goes through the general formula and says nothing.
  ScratchDir dir;
  ConverterRun run = run_in(dir, {"O "});
  run.anisofound = true;
  run.cell.gamma = 90.0001f;
  UniqueAtom a = site("O ", 1, 1, 2, 1.0f, 0.0f);
  a.u[0] = 0.03f;
  run.unique_atoms = {a};
  EXPECT_FALSE(has(step(run, "\n1\n"), "All cell angles"));
  EXPECT_NEAR(run.unique_atoms[0].usq, 0.01f, 1e-6f);
}

TEST(Displacement, WeightsAndAtomsWithoutAType) {
  ScratchDir dir;
  ConverterRun run = run_in(dir, {"O "});
  // Values taken as <u2> (sub-menu answer 1). Multiplicity 8 and occupancy 0.5 count 4
  // times; the atom of type 0 counts only in the overall mean.
  run.unique_atoms = {site("O ", 1, 1, 8, 0.5f, 0.01f), site("O ", 2, 1, 4, 1.0f, 0.04f),
                      site("Xx", 1, 0, 8, 1.0f, 0.07f)};
  const std::string console = step(run, "\n2\n1\n");
  EXPECT_TRUE(has(console, " Type 1:  O   <u2>= 0.02500  sqrt(<u2>) 0.15811\n")) << console;
  // overall = (0.04 + 0.16 + 0.56) / 16 = 0.0475
  EXPECT_TRUE(has(console, " Average for all atoms:  <u2>= 0.04750  sqrt(<u2>) 0.21794\n"));
  EXPECT_EQ(dir.read("x.urms"), " 2\n 1 1 1 1  0.22361\n 0 0 1 1  0.30822\n");
}

TEST(Displacement, NoWeightAtAllDividesByNothing) {
  ScratchDir dir;
  ConverterRun run = run_in(dir, {"O ", "Si"});
  run.unique_atoms = {site("O ", 1, 1, 4, 0.0f, 0.5f), site("Si", 1, 2, 4, 0.0f, 0.5f)};
  const std::string console = step(run, "\n\n\n");
  EXPECT_TRUE(has(console, " **Weightsum error calculating <u2> for all atoms\n"));
  EXPECT_TRUE(has(console, " **Weightsum error calculating <u2> for element\n"));
  EXPECT_TRUE(run.error_flag);
  const std::string file = dir.read("x.urms");
  EXPECT_EQ(file.find("nan"), std::string::npos) << file;
  EXPECT_TRUE(has(file, " 0 0 1 1  0.00000\n"));
}

TEST(Displacement, MoreThanTwentyTypes) {
  ScratchDir dir;
  std::vector<std::string> symbols;
  for (int t = 0; t < 25; ++t) symbols.push_back(std::string(1, 'A' + t) + "a");
  ConverterRun run = run_in(dir, symbols);
  for (int t = 0; t < 25; ++t) {
    run.unique_atoms.push_back(site(symbols[t], 1, t + 1, 2, 1.0f, 0.01f * (t + 1)));
  }
  step(run, "\n\n1\n");
  const std::string file = dir.read("x.urms");
  EXPECT_EQ(file.rfind(" 626\n", 0), 0u);
  EXPECT_TRUE(has(file, "\n 25 25 1 1  0.70711\n 0 0 1 1 "));  // sqrt(0.5)
}

}  // namespace
}  // namespace kz
