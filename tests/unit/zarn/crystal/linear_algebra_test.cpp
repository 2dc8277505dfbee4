// Tests of the vector routines, the LU decomposition, its back substitution and solve3.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Model/run_stop.h"
#include "analysis/crystal/linear_algebra.h"
#include "analysis/crystal/dist3.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

// A 3-by-3 matrix from its rows (stored column by column).
Mat3 from_rows(const Vec3& r1, const Vec3& r2, const Vec3& r3) {
  return {r1[0], r2[0], r3[0], r1[1], r2[1], r3[1], r1[2], r2[2], r3[2]};
}

float at(const Mat3& m, int i, int j) { return m[(j - 1) * 3 + (i - 1)]; }

TEST(Vectors, DotDistDiffInComponentOrder) {
  // Summed from component 1: (1 + 1e8) - 1e8 is 0 in single precision (the other order
  // would give 1).
  EXPECT_EQ(dot3({1.0f, 1e8f, -1e8f}, {1.0f, 1.0f, 1.0f}), 0.0f);
  EXPECT_EQ(dot3({1, 2, 3}, {4, 5, 6}), 32.0f);
  EXPECT_EQ(dot3({1, 2, 3}, {1, 2, 3}), 14.0f);
  EXPECT_EQ(dist3({1, 2, 3}, {4, 6, 8}), std::sqrt(50.0f));
  EXPECT_EQ(dist3({4, 6, 8}, {1, 2, 3}), std::sqrt(50.0f));
  EXPECT_EQ(dist3({1, 2, 3}, {1, 2, 3}), 0.0f);
  Vec3 c{};
  vec_diff({1, 2, 3}, {4, 6, 8}, c);  // from the first point to the second
  EXPECT_EQ(c, (Vec3{3, 4, 5}));
}

TEST(Vectors, CrossProducts) {
  const Vec3 a{1, 2, 3}, b{4, 5, 6};
  const Vec3 want{-3, 6, -3};
  Vec3 c{};
  cross3(a, b, c);
  EXPECT_EQ(c, want);
  // cross3_col may overwrite either input.
  Vec3 a_in_place = a;
  cross3_col(a_in_place, b, a_in_place);
  EXPECT_EQ(a_in_place, want);
  Vec3 b_in_place = b;
  cross3_col(a, b_in_place, b_in_place);
  EXPECT_EQ(b_in_place, want);
}

TEST(Solve3, IdentityAndDiagonalLeaveInputsUnchanged) {
  ScriptedConsole t("");
  bool reported = false;
  const Mat3 identity = from_rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  const Vec3 b{0.25f, -3.0f, 7.5f};
  Vec3 x{};
  solve3(t, identity, b, x, reported);
  EXPECT_EQ(x, b);

  const Mat3 diag = from_rows({2, 0, 0}, {0, 2, 0}, {0, 0, 2});
  const Mat3 diag_copy = diag;
  const Vec3 ones{1, 1, 1};
  const Vec3 ones_copy = ones;
  solve3(t, diag, ones, x, reported);
  EXPECT_EQ(x, (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(diag, diag_copy);
  EXPECT_EQ(ones, ones_copy);
  EXPECT_FALSE(reported);
  EXPECT_EQ(t.written(), "");
}

TEST(Solve3, GeneralCellMatrix) {
  // Columns A, B, C of a monoclinic-like cell; x chosen so that b = M x is exact.
  ScriptedConsole t("");
  bool reported = false;
  const Mat3 m = from_rows({4, 1, 0.5f}, {0, 3, 2}, {1, 0, 5});
  const Vec3 want{0.25f, 0.5f, 0.75f};
  const Vec3 b{4 * 0.25f + 1 * 0.5f + 0.5f * 0.75f, 3 * 0.5f + 2 * 0.75f,
               1 * 0.25f + 5 * 0.75f};
  Vec3 x{};
  solve3(t, m, b, x, reported);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[k], want[k], 1e-6f) << k;
}

TEST(Ludcmp, PivotChoice) {
  struct Case {
    const char* what;
    Mat3 m;
    int indx[3];
    float d;
    int tiny_row;  // the diagonal element replaced by 1.0E-20, 0 for none
  };
  const Case cases[] = {
      // Scaled candidates of column 1 tie at 1: the later row wins.
      {"tie", from_rows({1, 1, 0}, {1, -1, 0}, {0, 0, 1}), {2, 2, 3}, -1.0f, 0},
      // No zero row, but a zero pivot in column 2 (two exchanges: parity back to +1).
      {"zero pivot", from_rows({1, 2, 3}, {2, 4, 6}, {0, 0, 1}), {2, 3, 3}, 1.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedConsole t("");  // no input: a pause would be a run-time error
    bool reported = false;
    Mat3 a = c.m;
    int indx[3] = {0, 0, 0};
    float d = 0;
    ludcmp(t, a.data(), 3, 3, indx, d, reported);
    EXPECT_EQ(indx[0], c.indx[0]);
    EXPECT_EQ(indx[1], c.indx[1]);
    EXPECT_EQ(indx[2], c.indx[2]);
    EXPECT_EQ(d, c.d);
    if (c.tiny_row > 0) {
      EXPECT_EQ(at(a, c.tiny_row, c.tiny_row), 1.0E-20f);
    }
    EXPECT_FALSE(reported);
    EXPECT_EQ(t.written(), "");
  }
}

TEST(Ludcmp, DecompositionAndBackSubstitutionInALargerTable) {
  // n = 2 used rows in a table of np = 4 rows per column: the unused rows stay as they are.
  // Matrix rows (1, 2), (3, 4); pivot row 2 first (scaled 3/4 > 1/2).
  float a[8] = {1, 3, 99, 99, 2, 4, 99, 99};
  int indx[2] = {0, 0};
  float d = 0;
  ScriptedConsole t("");
  bool reported = false;
  ludcmp(t, a, 2, 4, indx, d, reported);
  EXPECT_EQ(indx[0], 2);
  EXPECT_EQ(indx[1], 2);
  EXPECT_EQ(d, -1.0f);
  // U = (3, 4; 0, 2 - 4/3), L21 = 1/3.
  EXPECT_EQ(a[0], 3.0f);
  EXPECT_EQ(a[1], 1.0f / 3.0f);
  EXPECT_EQ(a[4], 4.0f);
  EXPECT_EQ(a[2], 99.0f);
  EXPECT_EQ(a[7], 99.0f);
  // x = (1, 1): b = (3, 7).
  float b[2] = {3, 7};
  lu_back_substitute(a, 2, 4, indx, b);
  EXPECT_NEAR(b[0], 1.0f, 1e-6f);
  EXPECT_NEAR(b[1], 1.0f, 1e-6f);
}

TEST(Ludcmp, ZeroRowMessageAndPauseOncePerRun) {
  // The pause passes over non-empty lines and goes on after the first empty one.
  ScriptedConsole t("dir\n  \n\nnext\n");
  bool reported = false;
  // Two zero rows: still one message and one pause.
  const Mat3 flat = from_rows({1, 2, 3}, {0, 0, 0}, {0, 0, 0});
  Vec3 x{};
  solve3(t, flat, {1, 1, 1}, x, reported);
  EXPECT_TRUE(reported);
  EXPECT_EQ(t.written(), "singular matrix in ludcmp\n");
  std::string rest;
  std::getline(t.in, rest);
  EXPECT_EQ(rest, "next");  // the empty line ended the pause; nothing more was read

  // Later calls neither write nor read.
  solve3(t, flat, {1, 1, 1}, x, reported);
  EXPECT_EQ(t.written(), "singular matrix in ludcmp\n");
}

TEST(Ludcmp, EndOfInputDuringThePauseIsARunTimeError) {
  ScriptedConsole t("not empty\n");
  bool reported = false;
  const Mat3 zero{};
  Vec3 x{};
  EXPECT_THROW(solve3(t, zero, {1, 1, 1}, x, reported), RunTimeError);
  EXPECT_EQ(t.written(), "singular matrix in ludcmp\n");
}

TEST(Ludcmp, AllZeroMatrixKeepsPivotsInRange) {
  // Every scale factor is 1/0 and every candidate 0 * infinity (NaN): no row can win the
  // pivot comparison, so each column keeps its own row.
  ScriptedConsole t("");
  bool reported = true;  // already reported: no message, no pause
  Mat3 a{};
  int indx[3] = {0, 0, 0};
  float d = 0;
  ludcmp(t, a.data(), 3, 3, indx, d, reported);
  EXPECT_EQ(indx[0], 1);
  EXPECT_EQ(indx[1], 2);
  EXPECT_EQ(indx[2], 3);
  EXPECT_EQ(d, 1.0f);
  EXPECT_EQ(t.written(), "");
  float b[3] = {1, 1, 1};
  lu_back_substitute(a.data(), 3, 3, indx, b);  // values meaningless, but no fault
}

}  // namespace
}  // namespace kz
