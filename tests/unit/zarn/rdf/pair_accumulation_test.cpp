// Tests of the pair loop: bin edges, distances that must never count, the minimum
// distance, normalisation sums and weights.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "analysis/rdf/pair_accumulation.h"
#include "tests/unit/zarn/hand_runs.h"

namespace kz {
namespace {

// The histograms and the below-minimum flag of one run of the loop.
struct Summed {
  PairHistograms hist;
  bool below_minimum = false;
};

// Runs the loop over the origin cell of `run` with one factor for every type.
Summed accumulate(const RunData& run, const PairLoopSettings& s, float factor,
                  std::vector<int>* progress = nullptr) {
  Summed sums;
  sums.hist.reset(run.file.ntypes(), s.npoints);
  std::vector<float> factors(static_cast<std::size_t>(run.file.ntypes()), factor);
  std::vector<float> weights;
  for (const CellAtom& a : run.file.cell_atoms) weights.push_back(a.weight);
  OriginProgress note;
  if (progress) note = [progress](int i) { progress->push_back(i); };
  const ModelAtoms& m = run.model;
  const PairLoop loop{m, m.origin_first(), m.origin_last(), s, factors, weights, note};
  sums.below_minimum =
      accumulate_pairs(loop, PairSearch{PairSearch::Method::kPlainLoop}, sums.hist);
  return sums;
}

float total(const PairHistograms& h) {
  float sum = 0.0f;
  for (float v : h.values) sum += v;
  return sum;
}

// Two atoms of a molecule at a given separation along x, rmax 10 and dr 0.01: the bin
// that holds the pair (both directions), or -1 when it is counted nowhere.
TEST(PairAccumulation, BinOfOneSeparation) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x;
    int bin;
  } cases[] = {
      {9.995f, 999},   // d/dr = 999.5 in single precision
      {10.0f, -1},     // d/dr = 1000 = npoints: bin 1000 is never filled
      {0.01f, 1},      // d = rmin is counted, in bin 1
      {1.0e30f, -1},   // d/dr far beyond any integer
      {nan, -1},       // a NaN distance is compared false with everything
  };
  for (const Case& c : cases) {
    const RunData run = hand_run(1, {{1, {0, 0, 0}}, {1, {c.x, 0, 0}}});
    const Summed sums = accumulate(run, {0.01f, 0.01f, 1000, 0}, 0.5f);
    EXPECT_FALSE(sums.below_minimum) << c.x;
    for (int m = 0; m <= 1000; ++m)
      EXPECT_EQ(sums.hist.at(1, 1, m), m == c.bin ? 1.0f : 0.0f) << c.x << " bin " << m;
  }
}

// Pairs closer than rmin raise the flag and are counted nowhere; the other pairs count.
TEST(PairAccumulation, BelowMinimumNotCounted) {
  const RunData run = hand_run(1, {{1, {0, 0, 0}}, {1, {0.5f, 0, 0}}, {1, {0, 3.0f, 0}}});
  const Summed sums = accumulate(run, {1.0f, 0.1f, 100, 0}, 1.0f);
  EXPECT_TRUE(sums.below_minimum);
  // 0-2 at 3.0 and 1-2 at sqrt(9.25), each seen from both ends; 0-1 at 0.5 is missing.
  EXPECT_EQ(total(sums.hist), 4.0f);
  EXPECT_EQ(sums.hist.at(1, 1, 5), 0.0f);
}

// The minimum is tested before the range: with rmin 5 above rmax 1, a pair at 3 lies
// beyond every bin and still raises the flag (a search cut off at rmax would miss it).
TEST(PairAccumulation, BelowMinimumBeyondTheRange) {
  const RunData run = hand_run(1, {{1, {0, 0, 0}}, {1, {3.0f, 0, 0}}});
  const Summed sums = accumulate(run, {5.0f, 0.1f, 10, 0}, 1.0f);
  EXPECT_TRUE(sums.below_minimum);
  EXPECT_EQ(total(sums.hist), 0.0f);
}

// One type of 8 atoms in a crystal of 27 cells, rmax 3: every origin atom has 6 + 12
// neighbours. Height normalisation (1/8 per pair) sums to the mean neighbour count exactly;
// area normalisation times dr sums to it within rounding (the sum rule).
TEST(PairAccumulation, NormalisationSums) {
  const RunData run = hand_run(1, eight_atom_cube(), 4.0f, 1);
  std::vector<int> origins;
  const Summed height = accumulate(run, {0.01f, 0.01f, 300, 0}, 1.0f / 8.0f, &origins);
  EXPECT_FALSE(height.below_minimum);
  EXPECT_EQ(total(height.hist), 18.0f);
  EXPECT_EQ(height.hist.at(1, 1, 200), 48 * (1.0f / 8.0f));  // 8 origins x 6 at d = 2.0
  EXPECT_EQ(origins, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

  const Summed area = accumulate(run, {0.01f, 0.01f, 300, 0}, 1.0f / (8.0f * 0.01f));
  EXPECT_NEAR(total(area.hist) * 0.01, 18.0, 1e-4);
}

// Ordered pairs are accumulated separately: with one atom of type 2 among type-1 atoms of
// a molecule, (1, 2) and (2, 1) hold the same pairs seen from either end; with weights the
// contribution is w(i) x factor x w(k).
TEST(PairAccumulation, OrderedPairsAndWeights) {
  const RunData run = hand_run(
      2, {{1, {0, 0, 0}, 0.5f}, {2, {1.5f, 0, 0}, 0.25f}, {1, {0, 2.5f, 0}, 1.0f}}, 0.0f, 0, 1);
  const PairHistograms hist = accumulate(run, {0.1f, 0.5f, 20, 1}, 2.0f).hist;
  EXPECT_EQ(hist.at(1, 2, 3), 0.5f * 2.0f * 0.25f);        // 0 -> 1 at 1.5
  EXPECT_EQ(hist.at(2, 1, 3), 0.25f * 2.0f * 0.5f);        // 1 -> 0
  EXPECT_EQ(hist.at(1, 1, 5), 2 * (0.5f * 2.0f * 1.0f));   // 0 <-> 2 at 2.5
  EXPECT_EQ(hist.at(1, 2, 5), 1.0f * 2.0f * 0.25f);        // 2 -> 1 at sqrt(8.5)
  EXPECT_EQ(hist.at(2, 2, 3), 0.0f);
}

// The weighted contribution is (w(i) x factor) x w(k), to the bit: with these values the
// other two orders of the product round differently.
TEST(PairAccumulation, WeightedContributionOrder) {
  const float wi = 1.1f, factor = 0.95f, wk = 0.75f;
  const float want = (wi * factor) * wk;
  ASSERT_NE(want, wi * (factor * wk));
  ASSERT_NE(want, (wi * wk) * factor);
  const RunData run = hand_run(2, {{1, {0, 0, 0}, wi}, {2, {1.5f, 0, 0}, wk}}, 0.0f, 0, 1);
  EXPECT_EQ(accumulate(run, {0.1f, 0.5f, 20, 1}, factor).hist.at(1, 2, 3), want);
}

}  // namespace
}  // namespace kz
