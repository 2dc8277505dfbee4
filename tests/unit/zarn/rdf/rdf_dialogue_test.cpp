// Tests of the distribution-function questions: range and bin width, the points limit,
// the normalisation menu and factors, the total question and the scattering lengths.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analysis/rdf/rdf_dialogue.h"
#include "tests/unit/zarn/console_run.h"

namespace kz {
namespace {

const std::string kRangePrompt = " Give rmax and delta-r for RDF (10,0.01) > ";

TEST(RdfDialogue, EmptyRangeReplyTakesTheDefaults) {
  RdfSettings rdf;
  const ConsoleRun r = run_on_replies("\n\n", [&](Console& con) { ask_rdf_range(con, 2, rdf); });
  EXPECT_EQ(r.out, " Number of independent partials =  3\n" + kRangePrompt +
                       " Give minimum acceptable interatomic distance ( 0.1000000E-01) > ");
  EXPECT_EQ(rdf.rmax, 10.0f);
  EXPECT_EQ(rdf.dr, 0.01f);
  EXPECT_EQ(rdf.rmin, 0.01f);
  EXPECT_EQ(rdf.npoints, 1000);
}

TEST(RdfDialogue, RangeRepliesAskedAgainOrAccepted) {
  struct Case {
    const char* replies;
    int prompts;  // times the range prompt was written
    float rmax, dr, rmin;
    int npoints;  // -1: the too-many-points stop
  } cases[] = {
      {"1 0.0000005\n2 0.5\n\n", 2, 2.0f, 0.5f, 0.5f, 4},  // dr below 1.0E-6
      {"1 2\n2 0.5\n\n", 2, 2.0f, 0.5f, 0.5f, 4},          // dr above rmax
      {"5\n2 0.5\n\n", 2, 2.0f, 0.5f, 0.5f, 4},            // one value only
      {"abc 1\n5 x\n   \n2 0.5\n\n", 4, 2.0f, 0.5f, 0.5f, 4},  // unreadable, blanks
      {"1 1\n0.25\n", 1, 1.0f, 1.0f, 0.25f, 1},            // dr = rmax is accepted
      {"3 0.000001\nx\n0\n", 1, 3.0f, 0.000001f, 0.0f, -1},  // rmin asked again on letters; 3000000 points
      {"1000 0.01\n\n", 1, 1000.0f, 0.01f, 0.01f, 100000},  // the largest table
      {"2.5 0.2 7\n\n", 1, 2.5f, 0.2f, 0.2f, 13},           // 12.5 rounds away from 0
  };
  for (const Case& c : cases) {
    RdfSettings rdf;
    const ConsoleRun r =
        run_on_replies(c.replies, [&](Console& con) { ask_rdf_range(con, 1, rdf); });
    EXPECT_EQ(occurrences(r.out, kRangePrompt), c.prompts) << c.replies;
    EXPECT_EQ(rdf.rmax, c.rmax) << c.replies;
    EXPECT_EQ(rdf.dr, c.dr) << c.replies;
    EXPECT_EQ(rdf.rmin, c.rmin) << c.replies;
    if (c.npoints >= 0) {
      EXPECT_EQ(r.stop, -1) << c.replies;
      EXPECT_EQ(rdf.npoints, c.npoints) << c.replies;
    } else {
      EXPECT_EQ(r.stop, 1) << c.replies;
    }
  }
}

// NINT(rmax/dr) above 100000 stops after the three lines, the request in I7 (asterisks when
// it does not fit, also for a quotient beyond any integer).
TEST(RdfDialogue, TooManyPointsStops) {
  struct Case {
    const char* replies;
    const char* requested;
  } cases[] = {
      {"1000.01 0.01\n\n", " 100001"},
      {"1000.005 0.01\n\n", " 100001"},  // quotient 100000.5: halves away from zero
      {"99999999 1\n\n", "*******"},
      {"3.0E+38 0.001\n\n", "*******"},  // the quotient overflows to infinity
  };
  for (const Case& c : cases) {
    RdfSettings rdf;
    const ConsoleRun r =
        run_on_replies(c.replies, [&](Console& con) { ask_rdf_range(con, 1, rdf); });
    EXPECT_EQ(r.stop, 1) << c.replies;
    const std::string tail = std::string(" There are too many RDF points without recompiling\n") +
                             " Requested number of RDF points =" + c.requested + "\n" +
                             " Maximum allowed number points = 100000\n";
    ASSERT_GE(r.out.size(), tail.size()) << c.replies;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << c.replies;
  }
}

TEST(RdfDialogue, NormalisationMenuUntilOneOrTwo) {
  const std::string menu =
      " RDF normalisation options...\n"
      "  1) Histogram area=number of atoms (ie correct normalisation)\n"
      "  2) Histogram height=number of atoms\n"
      " Give option (1) > ";
  int option = 0;
  ConsoleRun r = run_on_replies("3\n0\n\n", [&](Console& con) { option = ask_normalisation(con); });
  EXPECT_EQ(option, 1);
  EXPECT_EQ(r.out, menu + menu + menu);
  r = run_on_replies("2\n", [&](Console& con) { option = ask_normalisation(con); });
  EXPECT_EQ(option, 2);
}

// Area: 1/(n dr); height: 1/n; with weighting n is the weighted count, and a type whose
// weights are all 0 gets the factor 0 and one warning instead of an infinite factor.
TEST(RdfDialogue, NormFactors) {
  RdfSettings area;
  area.dr = 0.5f;
  area.norm_option = 1;
  std::ostringstream out;
  EXPECT_EQ(norm_factors(out, {0.75f, 0.0f, 2.0f}, area),
            (std::vector<float>{1.0f / (0.75f * 0.5f), 0.0f, 1.0f}));
  EXPECT_EQ(out.str(), " **WARNING** Atom type 2 has no weighted atoms: its partial RDFs are left at 0\n");

  RdfSettings height;
  height.norm_option = 2;
  std::ostringstream quiet;
  EXPECT_EQ(norm_factors(quiet, {2.0f, 1.0f}, height), (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(quiet.str(), "");

  // Area factor 1/(n x dr) to the bit: for 5 atoms and dr 0.01, 1/n/dr rounds differently.
  area.dr = 0.01f;
  ASSERT_NE(1.0f / (5.0f * 0.01f), 1.0f / 5.0f / 0.01f);
  EXPECT_EQ(norm_factors(quiet, {5.0f}, area), std::vector<float>{1.0f / (5.0f * 0.01f)});
}

TEST(RdfDialogue, TotalQuestion) {
  const std::string prompt = " Type 1 to calculate total neutron RDF or 2 otherwise > ";
  int answer = 0;
  ConsoleRun r = run_on_replies("\n3\n,\n2\n", [&](Console& con) { answer = ask_total(con); });
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(r.out, prompt + prompt + prompt);
  r = run_on_replies("yes\n", [&](Console& con) { answer = ask_total(con); });
  EXPECT_NE(r.error, "");
}

TEST(RdfDialogue, ScatteringLengthsWithoutSymbols) {
  const std::vector<AtomType> types(2);
  std::vector<float> b;
  const ConsoleRun r = run_on_replies("\n  \n3.5\n-1.25 9\n", [&](Console& con) {
    b = ask_scattering_lengths(con, types, false);
  });
  EXPECT_EQ(r.out,
            " Give coherent scattering length in fm for atom type1 > "
            " Give coherent scattering length in fm for atom type2 > ");
  EXPECT_EQ(b, (std::vector<float>{3.5f, -1.25f}));
  EXPECT_NE(run_on_replies("b\n", [&](Console& con) { ask_scattering_lengths(con, types, false); })
                .error,
            "");
}

// With symbols the prompt names the type and its symbol (without a trailing blank) and shows
// the element value, which an empty reply keeps; letters ask again.
TEST(RdfDialogue, ScatteringLengthsWithSymbols) {
  std::vector<AtomType> types(2);
  types[0].symbol = "Na";
  types[0].b = 3.63f;
  types[1].symbol = "O ";
  types[1].b = 5.803f;
  std::vector<float> b;
  const ConsoleRun r = run_on_replies("\nxyz\n5.5\n", [&](Console& con) {
    b = ask_scattering_lengths(con, types, true);
  });
  EXPECT_EQ(r.out,
            " Now give coherent scattering length b_bar in fm for each atom type...\n"
            " Give b_bar for atom type 1/Na (  3.630000    ) > "
            " Give b_bar for atom type 2/O (  5.803000    ) > "
            " Give b_bar for atom type 2/O (  5.803000    ) > ");
  EXPECT_EQ(b, (std::vector<float>{3.63f, 5.5f}));
}

}  // namespace
}  // namespace kz
