// Tests of the whole distribution-function step on small hand-filled crystals: the order
// of its questions and lines, the sum rule per ordered pair and the total function.
#include <gtest/gtest.h>

#include <string>

#include "analysis/rdf/pair_histograms.h"
#include "analysis/rdf/total_rdf.h"
#include "tests/unit/zarn/console_run.h"
#include "tests/unit/zarn/hand_runs.h"

namespace kz {
namespace {

// The step on a run's data, searching as the program does.
RdfResult step(Console& con, const RunData& run) {
  return pair_histograms(con, run.file, run.cell, run.model, PairSearch{});
}

float bin_sum(const RdfResult& rdf, int p, int q) {
  float sum = 0.0f;
  for (int m = 0; m <= rdf.settings.npoints; ++m) sum += rdf.histograms.at(p, q, m);
  return sum;
}

// The eight-atom cube with rmin 2.5: the six neighbours at 2.0 are left out and warned
// about; height normalisation counts the twelve at 2.83; the total uses the typed b.
TEST(PairHistograms, WholeStepInOrder) {
  const RunData run = hand_run(1, eight_atom_cube(), 4.0f, 1);
  RdfResult rdf;
  const ConsoleRun r = run_on_replies("3 0.01\n2.5\n2\n1\n4.0\n",
                                      [&](Console& con) { rdf = step(con, run); });
  std::string progress;
  for (int i = 1; i <= 8; ++i)
    progress += " Calculating contribution for atom " + std::to_string(i) + " (type 1) of 8 atoms\n";
  EXPECT_EQ(r.out,
            " Number of independent partials =  1\n"
            " Give rmax and delta-r for RDF (10,0.01) > "
            " Give minimum acceptable interatomic distance ( 0.1000000E-01) > "
            " RDF normalisation options...\n"
            "  1) Histogram area=number of atoms (ie correct normalisation)\n"
            "  2) Histogram height=number of atoms\n"
            " Give option (1) > "
            " Looping over atoms in origin cell...\n" +
                progress +
                " **WARNING** Distances less than the minimum were found\n"
                " Minimum acceptable distance =   2.500000    \n"
                " Type 1 to calculate total neutron RDF or 2 otherwise > "
                " Give coherent scattering length in fm for atom type1 > ");
  EXPECT_EQ(rdf.settings.npoints, 300);
  EXPECT_EQ(rdf.settings.norm_option, 2);
  EXPECT_EQ(rdf.settings.total_answer, 1);
  EXPECT_EQ(rdf.norm_factor, std::vector<float>{0.125f});
  EXPECT_EQ(rdf.b, std::vector<float>{4.0f});
  EXPECT_EQ(bin_sum(rdf, 1, 1), 12.0f);
  ASSERT_EQ(rdf.total_rdf.size(), 301u);
  ASSERT_EQ(rdf.histograms.values.size(), 301u);
  const int m = 282;  // 2 sqrt(2) = 2.828
  EXPECT_EQ(rdf.histograms.at(1, 1, m), 12.0f);
  EXPECT_EQ(rdf.total_rdf[m], 0.01f * 4.0f * 1.0f * 12.0f * 4.0f);
  EXPECT_EQ(rdf.total_rdf[300], 0.0f);
}

// Rock salt in miniature: the eight-atom cube with alternating types. Area normalisation
// and no weighting: the sum over bins times dr is the mean count of q atoms around a p
// atom (6 unlike at 2.0, 12 alike at 2.83). Two types of equal b: the total is
// 0.01 b^2 sum c(p) h(p, q, m). Answer 2 to the total question leaves b and the total alone.
TEST(PairHistograms, SumRuleAndTotalOfTwoTypes) {
  std::vector<HandAtom> atoms = eight_atom_cube();
  for (HandAtom& a : atoms)
    a.type = 1 + static_cast<int>(a.cart[0] + a.cart[1] + a.cart[2]) / 2 % 2;
  RunData run = hand_run(2, atoms, 4.0f, 1);
  RdfResult rdf;
  run_on_replies("3 0.01\n\n1\n1\n2.5\n2.5\n",
                 [&](Console& con) { rdf = step(con, run); });
  EXPECT_NEAR(bin_sum(rdf, 1, 2) * 0.01, 6.0, 1e-4);
  EXPECT_NEAR(bin_sum(rdf, 2, 1) * 0.01, 6.0, 1e-4);
  EXPECT_NEAR(bin_sum(rdf, 1, 1) * 0.01, 12.0, 1e-4);
  EXPECT_NEAR(bin_sum(rdf, 2, 2) * 0.01, 12.0, 1e-4);
  for (int m = 0; m <= rdf.settings.npoints; ++m) {
    double want = 0.0;
    for (int p = 1; p <= 2; ++p)
      for (int q = 1; q <= 2; ++q) want += 0.5 * rdf.histograms.at(p, q, m);
    want *= 0.01 * 2.5 * 2.5;
    EXPECT_NEAR(rdf.total_rdf[static_cast<std::size_t>(m)], want, 1e-6 * want) << m;
  }

  // The element's b stands as the type's scattering length when no total is asked for.
  run.file.atom_types[0].b = 7.0f;
  RdfResult skip;
  const ConsoleRun r =
      run_on_replies("3 0.01\n\n1\n2\n", [&](Console& con) { skip = step(con, run); });
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(skip.settings.total_answer, 2);
  EXPECT_EQ(skip.b, (std::vector<float>{7.0f, 0.0f}));
  EXPECT_EQ(skip.total_rdf, std::vector<float>(301, 0.0f));
}

// The end of console input at any question of the step (the blank lines that the total
// and scattering-length reads skip included) ends it with a run-time error, never a hang.
TEST(PairHistograms, EndOfInputAtEveryQuestion) {
  const std::string replies = "3 0.01\n2.5\n2\n\n1\n\n4.0\n";
  for (std::size_t end = 0; end <= replies.size(); end = replies.find('\n', end) + 1) {
    const RunData run = hand_run(1, eight_atom_cube(), 4.0f, 1);
    const ConsoleRun r = run_on_replies(replies.substr(0, end),
                                        [&](Console& con) { step(con, run); });
    // Only the whole script completes the step.
    EXPECT_EQ(r.error.empty(), end == replies.size()) << "cut after " << replies.substr(0, end);
    if (end == replies.size()) break;
  }
}

// The total to the bit: per bin, p outer and q inner, each term 0.01 x b(p) x c(p) x h x b(q)
// multiplied left to right and added to the running sum. With these three types, summing q
// outer or forming b(p) c(p) h b(q) before the factor 0.01 gives other bits.
TEST(PairHistograms, TotalSumsPOuterQInnerEachTermLeftToRight) {
  const std::vector<float> b{3.58f, 9.577f, -3.739f};
  const std::vector<float> c{0.25f, 0.35f, 0.4f};
  const float h[3][3] = {{0.5f, 0.5f, 3.1f}, {2.75f, 0.3f, 3.1f}, {2.75f, 3.1f, 7.3f}};
  PairHistograms hist;
  hist.reset(3, 2);
  for (int p = 1; p <= 3; ++p)
    for (int q = 1; q <= 3; ++q) hist.at(p, q, 1) = h[p - 1][q - 1];
  float want = 0.0f, q_outer = 0.0f, grouped = 0.0f;
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q < 3; ++q) {
      want = want + 0.01f * b[p] * c[p] * h[p][q] * b[q];
      q_outer = q_outer + 0.01f * b[q] * c[q] * h[q][p] * b[p];
      grouped = grouped + 0.01f * (b[p] * c[p] * h[p][q] * b[q]);
    }
  ASSERT_NE(want, q_outer);
  ASSERT_NE(want, grouped);
  EXPECT_EQ(total_rdf(hist, b, c), (std::vector<float>{0.0f, want, 0.0f}));
}

}  // namespace
}  // namespace kz
