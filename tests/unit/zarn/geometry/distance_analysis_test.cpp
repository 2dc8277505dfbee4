// Tests of the distance analysis: the range and parameter dialogue, and whole passes on small hand-made models.
#include <gtest/gtest.h>

#include <string>

#include "Model/console.h"
#include "Model/run_stop.h"
#include "analysis/geometry/distance_analysis.h"
#include "analysis/geometry/distance_dialogue.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/scripted_console.h"
#include "tests/unit/zarn/hand_runs.h"

namespace kz {
namespace {

// A molecule (the model is its single cell) of atoms given by type, position, unique
// flag, multiplicity and weight.
struct FixtureAtom {
  int type;
  Vec3 pos;
  int unique;
  int multiplicity;
  float weight;
};

RunData molecule(const std::string& base_name, int ntypes, const std::vector<FixtureAtom>& atoms) {
  std::vector<HandAtom> hand;
  for (const FixtureAtom& a : atoms) hand.push_back({a.type, a.pos, a.weight});
  RunData run = hand_run(ntypes, hand);
  run.names.base_name = base_name;
  for (std::size_t k = 0; k < atoms.size(); ++k) {
    run.file.cell_atoms[k].unique = atoms[k].unique;
    run.file.cell_atoms[k].multiplicity = atoms[k].multiplicity;
    run.file.unique_count += atoms[k].unique;
  }
  return run;
}

// Atom 1 (type 1) has neighbours 2 at 2.0 and 4 at 2.5; atom 3 is 5 away from all.
RunData four_atoms(const std::string& base_name) {
  return molecule(base_name, 2,
                  {{1, {0, 0, 0}, 1, 1, 1.0f},
                   {2, {2, 0, 0}, 1, 1, 0.5f},
                   {2, {0, 0, 5}, 1, 1, 1.0f},
                   {2, {0, 2.5f, 0}, 1, 1, 0.25f}});
}

// Whether `text` holds `part`; a failure shows both.
::testing::AssertionResult Holds(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "missing:\n" << part << "\nin:\n" << text;
}

// The distance analysis on `replies`; it never stops the run.
ConsoleRun run_analysis(const RunData& run, const std::string& replies) {
  DistanceState state;
  const ConsoleRun r = run_on_replies(replies, [&](Console& con) {
    distance_analysis(con, run.names.base_name, run.file, run.cell, run.model, PairSearch{},
                      state);
  });
  EXPECT_EQ(r.stop, -1) << r.out;
  return r;
}

TEST(DistanceRange, CentreAndHalfWidth) {
  struct Case {
    const char* replies;
    float a, b;            // state before the reply
    float centre, half;    // after
    const char* console;
  } cases[] = {
      {"2 0.5\n", 0, 0, 2.0f, 0.5f, " Give a and b > "},
      {"1.5 2.5\n", 0, 0, 2.0f, 0.5f, " Give a and b > "},
      {"0 3\n", 0, 0, 1.5f, 1.5f, " Give a and b > "},
      {"2 2\n", 0, 0, 2.0f, 2.0f, " Give a and b > "},
      // Empty: a = -1 and b kept, here the half-width 0.5 of a pass 1.5 2.5.
      {"\n", 2.0f, 0.5f, -0.25f, 0.75f, " Give a and b > "},
      // Empty in the first pass: b is still 0, the range from -1 to 0 accepts nothing.
      {"\n", 0, 0, -0.5f, 0.5f, " Give a and b > "},
      // One number, letters or blanks only: the prompt again, a and b untouched.
      {"3\nab 2\n   \n1 2\n", 7, 7, 1.5f, 0.5f,
       " Give a and b >  Give a and b >  Give a and b >  Give a and b > "},
      // A null second item keeps b; a record that ends after a comma holds one value.
      {"4,\n1 2\n", 0, 1.0f, 1.5f, 0.5f, " Give a and b >  Give a and b > "},
      {"4 ,, \n", 0, 1.0f, 4.0f, 1.0f, " Give a and b > "},
  };
  for (const auto& c : cases) {
    ScriptedConsole con(c.replies);
    float a = c.a, b = c.b;
    ask_range(con, a, b);
    EXPECT_EQ(a, c.centre) << c.replies;
    EXPECT_EQ(b, c.half) << c.replies;
    EXPECT_EQ(con.written(), c.console) << c.replies;
  }
}

TEST(DistanceRange, EndOfInputIsRunTimeError) {
  ScriptedConsole con("1\n");
  float a = 0, b = 0;
  EXPECT_THROW(ask_range(con, a, b), RunTimeError);
}

// A rejected unique option is shown by the next prompt; the bond-valence prompt always shows 1.
TEST(DistanceOptions, RejectedAnswers) {
  const std::string unique = " Give unique atom option (";
  const std::string valence = " Give 2 to do bond-valence analysis, 1 otherwise (1) > ";
  struct Case {
    bool unique_menu;
    const char* replies;
    int want;
    std::string prompts;
  } cases[] = {
      {true, "\n", 2, unique + "2) > "},
      {true, "3\n1\n", 1, unique + "2) > " + unique + "3) > "},
      {true, "0\nx\n\n", 0, unique + "2) > " + unique + "0) > " + unique + "0) > " + unique + "0) > "},
      {false, "3\n\n", 1, valence + valence},
      {false, "7\n2\n", 2, valence + valence},
  };
  for (const auto& c : cases) {
    ScriptedConsole con(c.replies);
    int got = 0;
    try {
      got = c.unique_menu ? ask_unique_option(con, 1) : ask_bond_valence_option(con);
    } catch (const RunTimeError&) {
    }
    EXPECT_EQ(got, c.want) << c.replies;
    const std::size_t start = c.unique_menu ? con.written().find(" Give") : 1;
    EXPECT_EQ(con.written().substr(start), c.prompts) << c.replies;
  }
}

const char kParameterHeading[] =
    " It is assumed that Brese & O'Keeffe's formalism is used\n"
    " See Acta Cryst. B 47 (1991) 192.\n"
    " For each bond-valence parameter give: i j Rij\n"
    " i.e. two atom types and a bond-valence parameter value\n"
    " Press return to end input of bond-valence parameters\n"
    " Not all bond-valence parameters need be specified\n";

TEST(BondValenceParameters, StoredSymmetricOrRefused) {
  const std::string prompt = " Give i j Rij > ";
  const std::string error = " Error reading data. For example you should type: 1 2 1.624\n";
  const std::string equal = " i and j must not be equal\n";
  const std::string ended = " Input of bond-valence parameters ended\n\n";
  struct Case {
    const char* replies;
    float r12, r13, r23;
    std::string console;
  } cases[] = {
      {"1 2 1.624\n\n", 1.624f, 0, 0, prompt + prompt + ended},
      // A later line for the same pair, either way round, replaces the value.
      {"1 2 1.624\n2 1 2.0\n1 3 1.5\n\n", 2.0f, 1.5f, 0, prompt + prompt + prompt + prompt + ended},
      {"2 2 1.5\n\n", 0, 0, 0, prompt + equal + prompt + ended},
      // Too few values, letters, a null item, types outside 1..3: nothing is stored.
      {"1 2\n1 x 2\n1,,2\nO Si 1.6\n", 0, 0, 0,
       prompt + error + prompt + error + prompt + error + prompt + error + prompt},
      {"0 1 1.5\n1 4 1.5\n-1 2 1.5\n13 1 1.5\n   \n\n", 0, 0, 0,
       prompt + error + prompt + error + prompt + error + prompt + error + prompt + error +
           prompt + ended},
  };
  for (const auto& c : cases) {
    ScriptedConsole con(c.replies);
    BondValenceTable r0;
    r0.set(2, 3, 9.0f);  // every input starts afresh
    try {
      read_bond_valence_parameters(con, 3, r0);
    } catch (const RunTimeError&) {
    }
    EXPECT_EQ(r0.at(1, 2), c.r12) << c.replies;
    EXPECT_EQ(r0.at(2, 1), c.r12) << c.replies;
    EXPECT_EQ(r0.at(1, 3), c.r13) << c.replies;
    EXPECT_EQ(r0.at(3, 1), c.r13) << c.replies;
    EXPECT_EQ(r0.at(2, 3), c.r23) << c.replies;
    EXPECT_EQ(con.written(), kParameterHeading + c.console) << c.replies;
  }
}

const char kExplanation[] =
    "\n"
    " You must specify a and b\n"
    " If a>b program will search for distances in the range a +/- b\n"
    " If a<b program will search for distances in the range from a to b\n";
const char kUniqueMenu[] =
    " Unique atom options...\n"
    "  1) Consider all possible origin atoms\n"
    "  2) Consider only unique atoms as origin atom\n"
    " Give unique atom option (2) > ";
const char kValenceQuestion[] = "\n Give 2 to do bond-valence analysis, 1 otherwise (1) > ";
const char kAnotherPass[] = " Give 2 to search for another distance or 1 otherwise (1) > ";

// The per-type summary of the four-atom molecule in the range 1 to 3, with fractions of
// n(1) = 1 and n(2) = 3.
const std::string kFourAtomSummary =
    "\n"
    " For atom type 1...\n"
    " Number and fraction of atoms with 2 neighbours is    1 and 1.000000\n"
    " Average coordination number =   2.000000    \n"
    "\n"
    " For atom type 2...\n"
    " Number and fraction of atoms with 0 neighbours is    1 and 0.333333\n"
    " Number and fraction of atoms with 1 neighbours is    2 and 0.666667\n"
    " Average coordination number =  0.6666667    \n";

// The records of the four-atom molecule in the range 1 to 3: distance lines, the mean and
// variance of atom 1, the zero-neighbour records of atom 3 (no empty record after them),
// the per-type summary.
const std::string kFourAtomRecords = std::string(
    " SEARCH DISTANCE =  1.000000     TO   3.000000     .....\n"
    "\n"
    " Atom     1(type 1) to atom     2(type 2) =  2.000000    \n"
    " Atom     1(type 1) to atom     4(type 2) =  2.500000    \n"
    " Mean distance =   2.250000    \n"
    " Variance & standard deviation =  0.6250000E-01 0.2500000    \n"
    " Number of neighbours = 2\n"
    "\n"
    " Atom     2(type 2) to atom     1(type 1) =  2.000000    \n"
    " Number of neighbours = 1\n"
    "\n"
    " Atom      3(type 2)\n"
    " Number of neighbours = 0\n"
    " Atom     4(type 2) to atom     1(type 1) =  2.500000    \n"
    " Number of neighbours = 1\n") +
    kFourAtomSummary;

TEST(DistancePass, ConsoleAndFileReceiveTheSameRecords) {
  ScratchDir dir;
  RunData run = four_atoms(dir.file("mol"));
  const ConsoleRun r = run_analysis(run, "1 3\n1\n1\n1\n");
  EXPECT_EQ(r.error, "");
  const std::string name = dir.file("mol.ana1");
  EXPECT_EQ(r.out, std::string(kExplanation) + " Give a and b > " + kUniqueMenu +
                           kValenceQuestion + " Writing distance analysis to file " + name +
                           "\n No pre-existing version of file exists\n New file: " + name +
                           "\n" + kFourAtomRecords + "\n Distance analysis was written to file " +
                           name + "\n\n" + kAnotherPass);
  EXPECT_EQ(dir.read("mol.ana1"), kFourAtomRecords);
}

// Bond valences exp((R0 - d) / 0.37) with R0 = 2.15 for types 1-2, weighted by the
// partner's weight (atom 2: 0.5, atom 4: 0.25); values from numpy in float32.
TEST(DistancePass, WeightedValenceSums) {
  ScratchDir dir;
  RunData run = four_atoms(dir.file("mol"));
  run.cell.weighting_mode = 1;
  const ConsoleRun r = run_analysis(run, "1 3\n1\n2\n1 2 2.15\n\n1\n");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(dir.read("mol.ana1"),
            std::string(" SEARCH DISTANCE =  1.000000     TO   3.000000     .....\n"
            "\n"
            " Atom     1(type 1) to atom     2(type 2) =  2.000000     [v= 1.4999]\n"
            " Atom     1(type 1) to atom     4(type 2) =  2.500000     [v= 0.3883]\n"
            " Mean distance =   2.250000    \n"
            " Variance & standard deviation =  0.6250000E-01 0.2500000    \n"
            " Number of neighbours = 2  Valence sum = 1.8882  Weighted valence sum = 0.8470\n"
            "\n"
            " Atom     2(type 2) to atom     1(type 1) =  2.000000     [v= 1.4999]\n"
            " Number of neighbours = 1  Valence sum = 1.4999  Weighted valence sum = 1.4999\n"
            "\n"
            " Atom      3(type 2)\n"
            " Number of neighbours = 0\n"
            " Atom     4(type 2) to atom     1(type 1) =  2.500000     [v= 0.3883]\n"
            " Number of neighbours = 1  Valence sum = 0.3883  Weighted valence sum = 0.3883\n") +
            kFourAtomSummary +
            "\n"
            " Average valence sum for type 1 is  1.8882 (unweighted)  OR  0.8470 (weighted)\n"
            " Average valence sum for type 2 is  0.6294 (unweighted)  OR  0.6294 (weighted)\n"
            "\n"
            " Bond-valence parameter values...\n"
            " R12 = 2.150\n"
            " R21 = 2.150\n");
}

// A second pass takes the first free number, and an empty range reply after 1.5 2.5
// (half-width 0.5) gives -0.25 +/- 0.75: only the atom itself at d = 0.
TEST(DistancePass, SecondPassEmptyRangeKeepsHalfWidth) {
  ScratchDir dir;
  RunData run = four_atoms(dir.file("mol"));
  const ConsoleRun r = run_analysis(run, "1.5 2.5\n1\n1\n2\n\n1\n1\n1\n");
  EXPECT_EQ(r.error, "");
  // 2.5 lies outside 1.5 to 2.5: atom 4 has no neighbour, so no empty line is due
  // before the second range prompt.
  EXPECT_TRUE(Holds(dir.read("mol.ana1"), " Atom      4(type 2)\n Number of neighbours = 0\n"));
  EXPECT_TRUE(Holds(r.out, std::string(kAnotherPass) + " Give a and b > "));
  EXPECT_EQ(dir.read("mol.ana2"),
            " SEARCH DISTANCE = -1.000000     TO  0.5000000     .....\n"
            "\n"
            " Atom     1(type 1) to atom     1(type 1) =  0.000000    \n"
            " Number of neighbours = 1\n"
            "\n"
            " Atom     2(type 2) to atom     2(type 2) =  0.000000    \n"
            " Number of neighbours = 1\n"
            "\n"
            " Atom     3(type 2) to atom     3(type 2) =  0.000000    \n"
            " Number of neighbours = 1\n"
            "\n"
            " Atom     4(type 2) to atom     4(type 2) =  0.000000    \n"
            " Number of neighbours = 1\n"
            "\n"
            " For atom type 1...\n"
            " Number and fraction of atoms with 1 neighbours is    1 and 1.000000\n"
            " Average coordination number =   1.000000    \n"
            "\n"
            " For atom type 2...\n"
            " Number and fraction of atoms with 1 neighbours is    3 and 1.000000\n"
            " Average coordination number =   1.000000    \n");
}

// Each pass takes the first free number: a file left by an earlier run is skipped and
// kept as it was, so the second pass writes number 3, not 2.
TEST(DistancePass, NumberIsTheFirstFreeOne) {
  ScratchDir dir;
  dir.write("mol.ana2", "an earlier analysis\n");
  RunData run = four_atoms(dir.file("mol"));
  const ConsoleRun r = run_analysis(run, "1 3\n1\n1\n2\n1 3\n1\n1\n1\n");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(dir.read("mol.ana1"), kFourAtomRecords);
  EXPECT_EQ(dir.read("mol.ana2"), "an earlier analysis\n");
  EXPECT_EQ(dir.read("mol.ana3"), kFourAtomRecords);
}

// An octahedron: a unique centre of multiplicity 4 (three more type-1 copies far away)
// and six type-2 corners, the first unique with multiplicity 6. Under the unique option
// the centre counts 4 times with 6 neighbours, the corner 6 times with 5 (centre and
// four cis corners at 2.83; the trans corner at 4 lies outside).
TEST(DistancePass, UniqueOptionCountsMultiplicity) {
  ScratchDir dir;
  std::vector<FixtureAtom> atoms = {{1, {0, 0, 0}, 1, 4, 1.0f}};
  for (float x : {100.0f, 200.0f, 300.0f}) atoms.push_back({1, {x, 0, 0}, 0, 1, 1.0f});
  const Vec3 corners[] = {{2, 0, 0}, {-2, 0, 0}, {0, 2, 0}, {0, -2, 0}, {0, 0, 2}, {0, 0, -2}};
  for (const Vec3& c : corners) atoms.push_back({2, c, atoms.size() == 4 ? 1 : 0, 6, 1.0f});
  RunData run = molecule(dir.file("oct"), 2, atoms);
  const ConsoleRun r = run_analysis(run, "1 3\n2\n1\n1\n");
  EXPECT_EQ(r.error, "");
  const std::string file = dir.read("oct.ana1");
  EXPECT_TRUE(Holds(file, " For atom type 1...\n"
                      " Number and fraction of atoms with 6 neighbours is    4 and 1.000000\n"
                      " Average coordination number =   6.000000    \n"));
  EXPECT_TRUE(Holds(file, " For atom type 2...\n"
                      " Number and fraction of atoms with 5 neighbours is    6 and 1.000000\n"
                      " Average coordination number =   5.000000    \n"));
  // Only the two unique atoms are origin atoms.
  EXPECT_EQ(file.find(" Atom     2("), std::string::npos);
  EXPECT_TRUE(Holds(file, " Atom     5(type 2) to atom     1(type 1) =  2.000000    \n"));
}

TEST(DistancePass, NoUniqueAtomsNoMenu) {
  ScratchDir dir;
  RunData run = four_atoms(dir.file("mol"));
  for (CellAtom& a : run.file.cell_atoms) a.unique = 0;
  run.file.unique_count = 0;
  const ConsoleRun r = run_analysis(run, "1 3\n1\n2\n1 3\n1\n1\n");
  EXPECT_EQ(r.error, "");
  const std::string note =
      std::string(" Give a and b > ") +
      " No unique atoms found - all possible origin atoms will be considered\n" +
      kValenceQuestion;
  EXPECT_EQ(r.out.find("Unique atom options"), std::string::npos);
  EXPECT_TRUE(Holds(r.out, kExplanation + note));
  EXPECT_TRUE(Holds(r.out, kAnotherPass + ("\n" + note)));  // in every pass
  EXPECT_EQ(dir.read("mol.ana2"), kFourAtomRecords);
}

// More than 104 accepted distances and 16 neighbours for one origin atom: the lists grow.
TEST(DistancePass, ManyNeighbours) {
  ScratchDir dir;
  std::vector<FixtureAtom> atoms = {{1, {0, 0, 0}, 1, 1, 1.0f}};
  for (int k = 0; k < 120; ++k)
    atoms.push_back({2, {1.0f, 0.0f, 0.01f * static_cast<float>(k)}, 1, 1, 1.0f});
  RunData run = molecule(dir.file("many"), 2, atoms);
  const ConsoleRun r = run_analysis(run, "0.5 3\n1\n1\n1\n");
  EXPECT_EQ(r.error, "");
  const std::string file = dir.read("many.ana1");
  EXPECT_TRUE(Holds(file, " Atom     1(type 1) to atom   121(type 2) =  1.554381    \n"
                      " Mean distance = "));
  EXPECT_TRUE(Holds(file, " Number of neighbours = 120\n"));
  EXPECT_TRUE(Holds(file, " Number and fraction of atoms with 120 neighbours is    1 and 1.000000\n"
                      " Average coordination number =   120.0000    \n"));
}

TEST(DistancePass, FileThatCannotBeCreated) {
  ScratchDir dir;
  RunData run = four_atoms(dir.file("no_such_dir/mol"));
  const ConsoleRun r = run_analysis(run, "1 3\n1\n1\n1\n");
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(Holds(r.out, " ** Error in open_new_file **\n"));
  EXPECT_TRUE(Holds(r.out, " Unit number = 30\n"));
  EXPECT_TRUE(Holds(r.out, std::string(" iout = 1\n") + kFourAtomRecords));
}

TEST(DistancePass, LongFileNameOnItsOwnRecord) {
  ScratchDir dir;
  const std::string base = dir.file(std::string(40, 'n'));
  RunData run = four_atoms(base);
  const ConsoleRun r = run_analysis(run, "1 3\n1\n1\n1\n");
  EXPECT_TRUE(Holds(r.out, " Writing distance analysis to file \n " + base + ".ana1\n"));
}

// A one-atom cubic cell (a = 3) with one layer: 27 model atoms in 27 cells, origin cell 14.
RunData simple_cubic(const std::string& base_name) {
  RunData run = hand_run(1, {{1, {0, 0, 0}}}, 3.0f, 1);
  run.names.base_name = base_name;
  run.file.cell_atoms[0].unique = 0;
  return run;
}

// Every model atom as origin atom with cell indices; the answers hold for the second pass.
TEST(DistancePass, AllOriginAtomsWithCellIndex) {
  ScratchDir dir;
  RunData run = simple_cubic(dir.file("sc"));
  const ConsoleRun r = run_analysis(run, "2.9 3.1\n2\n2\n1\n2\n2.9 3.1\n1\n1\n");
  EXPECT_EQ(r.error, "");
  const std::string question = "Give 2 to consider all possible origin atoms, or";
  ASSERT_NE(r.out.find(question), std::string::npos);
  EXPECT_EQ(r.out.find(question, r.out.find(question) + 1), std::string::npos);
  const std::string file = dir.read("sc.ana1");
  EXPECT_EQ(dir.read("sc.ana2"), file);
  // The last origin atom printed distance lines: an empty line before the next range.
  EXPECT_TRUE(Holds(r.out, std::string(kAnotherPass) + "\n Give a and b > "));
  // Atom 1 (cell 1) reaches cells 2, 4 and 10 (shifts C, B, A); model indices are shown.
  EXPECT_TRUE(Holds(file, " SEARCH DISTANCE =  2.900000     TO   3.100000     .....\n\n"
                      " Atom     1(type 1 cell    1) to atom     2(type 1 cell    2) =  3.000000    \n"
                      " Atom     1(type 1 cell    1) to atom     4(type 1 cell    4) =  3.000000    \n"
                      " Atom     1(type 1 cell    1) to atom    10(type 1 cell   10) =  3.000000    \n"));
  // Fractions of n(1) = 1 atom per cell: 8 corners, 12 edges, 6 faces, 1 centre; 12 does
  // not fit F8.6.
  EXPECT_TRUE(Holds(file, " Number and fraction of atoms with 3 neighbours is    8 and 8.000000\n"
                      " Number and fraction of atoms with 4 neighbours is   12 and ********\n"
                      " Number and fraction of atoms with 5 neighbours is    6 and 6.000000\n"
                      " Number and fraction of atoms with 6 neighbours is    1 and 1.000000\n"
                      " Average coordination number =   108.0000    \n"));
}

// With the origin-cell option the atom numbers are cell atoms: atom 14 is cell atom 1.
TEST(DistancePass, OriginCellOnly) {
  ScratchDir dir;
  RunData run = simple_cubic(dir.file("sc"));
  const ConsoleRun r = run_analysis(run, "2.9 3.1\n\n\n1\n1\n");
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(Holds(r.out, "Give 2 to consider all possible origin atoms, or\n"
                           " 1 to only consider origin atoms in the origin cell (1) > "
                           " 2 to show cell index in output, 1 otherwise (1) > "
                           " No unique atoms found"));
  const std::string file = dir.read("sc.ana1");
  EXPECT_TRUE(Holds(file, "\n\n Atom     1(type 1) to atom     1(type 1) =  3.000000    \n"));
  EXPECT_TRUE(Holds(file, " Number and fraction of atoms with 6 neighbours is    1 and 1.000000\n"
                      " Average coordination number =   6.000000    \n"));
}

// A rejected origin answer repeats both lines of the question. A range that accepts
// nothing gives each origin atom the zero-neighbour records, which name the model index
// (14, the origin cell's atom) even where the distance lines would name the cell atom.
TEST(DistancePass, NothingAcceptedInTheOriginCell) {
  ScratchDir dir;
  RunData run = simple_cubic(dir.file("sc"));
  const ConsoleRun r = run_analysis(run, "5 0.1\n3\n\n0\n\n1\n1\n");
  EXPECT_EQ(r.error, "");
  const std::string origin_question =
      " Give 2 to consider all possible origin atoms, or\n"
      " 1 to only consider origin atoms in the origin cell (1) > ";
  const std::string index_question = " 2 to show cell index in output, 1 otherwise (1) > ";
  EXPECT_TRUE(Holds(r.out, " Give a and b > " + origin_question + origin_question +
                                   index_question + index_question + " No unique atoms"));
  EXPECT_EQ(dir.read("sc.ana1"),
            " SEARCH DISTANCE =  4.900000     TO   5.100000     .....\n"
            "\n"
            " Atom     14(type 1)\n"
            " Number of neighbours = 0\n"
            "\n"
            " For atom type 1...\n"
            " Number and fraction of atoms with 0 neighbours is    1 and 1.000000\n"
            " Average coordination number =   0.000000    \n");
}

}  // namespace
}  // namespace kz
