// The structure-file reader: its stops, the cell block over several records, the type
// record, weights, unique atoms and multiplicities.
#include "analysis/crystal/structure_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/zarn/structure_text_run.h"

namespace kz {
namespace {

const std::string kCubeCell =
    " unit cell...\n   4.000   4.000   4.000\n  90.000  90.000  90.000\n\n";
const std::string kOneType = " atomic coords... (types: 1=Fe)\n";

using ReadResult = StructureTextRun;

// Reads the text as a structure file and, with `summary`, prints the cell summary.
ReadResult read_text(const std::string& text, bool summary = false) {
  return run_structure_text(text, summary ? LastStep::kSummary : LastStep::kReader);
}

std::string last_line(const std::string& out) {
  const std::size_t end = out.find_last_not_of('\n');
  const std::size_t start = out.rfind('\n', end);
  return out.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

TEST(StructureReader, BadFilesStopOrEndTheRun) {
  struct Case {
    const char* name;
    std::string text;
    bool summary;
    int stop;            // status of the stop, -1 for a run-time error
    std::string last;    // the last console line (stop) or a piece of the error text
  };
  const std::string atoms2 = "   1   1  0.0  0.0  0.0\n   2   1  0.5  0.5  0.5\n";
  const std::vector<Case> cases = {
      {"unknown cell mode", " t\n 3 2 2 1 1.0 0\n", false, 1, " Unknown unit cell mode"},
      {"molecule in fractions", " t\n 0 2 2 1 1.0 0\n", false, 1,
       " Unexpected value detected for coordinate mode"},
      {"unknown coordinate mode", " t\n 2 3 2 1 1.0 0\n", false, 1,
       " Unknown atomic coordinate mode"},
      {"189001 atoms", " t\n 2 2 189001 1 1.0 0\n", false, 1,
       " Maximum allowed number of atoms = 189000"},
      {"13 types", " t\n 2 2 2 13 1.0 0\n", false, 1,
       " Maximum allowed number of atom types =     12"},
      {"negative atom count", " t\n 2 2 -4 1 1.0 0\n", false, 1,
       " Number of atoms in cell =     -4"},
      {"four counts", " t\n 2 2 2 1\n", false, -1, "cannot read a real number"},
      {"atom records missing", " t\n 2 2 3 1 1.0 0\n" + kCubeCell + kOneType + atoms2, false,
       -1, "end of file"},
      {"cell block cut short", " t\n 2 2 3 1 1.0 0\n unit cell...\n 4.0 4.0\n", false, -1,
       "end of file"},
      {"coordinate with an e.s.d.", " t\n 2 2 1 1 1.0 0\n" + kCubeCell + kOneType +
       "   1   1  0.5(1)  0.0  0.0\n", false, -1, "cannot read a real number"},
      {"types found differ", " t\n 2 2 2 2 1.0 0\n" + kCubeCell +
       " atomic coords... (types: 1=Fe 2=Ni)\n" + atoms2, true, 1,
       " Given number of types =   2, found number of types =   1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = read_text(c.text, c.summary);
    if (c.stop >= 0) {
      EXPECT_EQ(r.console.stop, c.stop);
      EXPECT_EQ(last_line(r.console.out), c.last);
    } else {
      EXPECT_NE(r.console.error.find(c.last), std::string::npos) << r.console.error;
    }
  }
}

// Every type outside 1..ntypes gets its line; then the number of types found (the types
// 1 to 12 that have atoms) is compared with ntypes, which stops the run with its block
// where they differ; where they agree, one line names the first atom out of range.
TEST(StructureReader, TypesOutsideOneToNtypesStop) {
  struct Case {
    const char* name;
    int ntypes;
    std::vector<int> types;  // of atoms 1, 2, ...
    std::string tail;        // the console from the "Number of atoms in cell" line on
  };
  const std::string block =
      " ** Given number of atom types is inconsistent **\n"
      " ** with number of atom types found            **\n";
  const std::vector<Case> cases = {
      {"type 3 beside types 1 and 2", 2, {1, 3, 2}, " Problem with given type (   3) of atom   2\n" +
       block + " Given number of types =   2, found number of types =   3\n"},
      {"type 12 beside type 1", 1, {1, 12}, " Problem with given type (  12) of atom   2\n" +
       block + " Given number of types =   1, found number of types =   2\n"},
      {"only type 0", 1, {0, 0}, " Problem with given type (   0) of atom   1\n"
       " Problem with given type (   0) of atom   2\n" + block +
       " Given number of types =   1, found number of types =   0\n"},
      {"types 1 and 3 of two", 2, {1, 3}, " Problem with given type (   3) of atom   2\n"
       " ** ERROR : atom 2 has type 3, outside the types 1 to 2 (ntypes)\n"},
      // One type found for one declared: the count agrees with ntypes.
      {"only type 12 of one", 1, {12, 12}, " Problem with given type (  12) of atom   1\n"
       " Problem with given type (  12) of atom   2\n"
       " ** ERROR : atom 1 has type 12, outside the types 1 to 1 (ntypes)\n"},
      {"type 13 beside types 1 and 2", 2, {1, 13, 2}, " Problem with given type (  13) of atom   2\n"
       " ** ERROR : atom 2 has type 13, outside the types 1 to 2 (ntypes)\n"},
      {"types 0 and -2 beside type 1", 1, {1, 0, -2},
       " Problem with given type (   0) of atom   2\n"
       " Problem with given type (  -2) of atom   3\n"
       " ** ERROR : atom 2 has type 0, outside the types 1 to 1 (ntypes): its element was "
       "missing from the converter's ordering list\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = " t\n 2 2 " + std::to_string(c.types.size()) + " " +
                       std::to_string(c.ntypes) + " 1.0 0\n" + kCubeCell + "\n";
    for (std::size_t i = 0; i < c.types.size(); ++i)
      text += " " + std::to_string(i + 1) + " " + std::to_string(c.types[i]) + " 0.1 0.2 0.3\n";
    const ReadResult r = read_text(text, true);
    EXPECT_EQ(r.console.stop, 1);
    const std::size_t at = r.console.out.find(" Number of atoms in cell =");
    ASSERT_NE(at, std::string::npos) << r.console.out;
    EXPECT_EQ(r.console.out.substr(at), " Number of atoms in cell =    " +
                                            std::to_string(c.types.size()) + "\n" + c.tail);
  }
}

TEST(StructureReader, CellBlockReadsGoOnOverTheNextRecords) {
  // Edges split over two records, the angles over two more; the empty record of the
  // block follows, then the type record is still found.
  const ReadResult r = read_text(" t\n 2 2 1 1 1.0 0\n unit cell...\n 5.0 6.0\n\n 7.0\n 90 90\n"
                                 " 120 99\n\n" +
                                 kOneType + "   1   1  0.0  0.0  0.0   (Fe1)\n");
  ASSERT_EQ(r.console.error, "");
  EXPECT_EQ(r.run.file.cell.a, 5.0f);
  EXPECT_EQ(r.run.file.cell.b, 6.0f);
  EXPECT_EQ(r.run.file.cell.c, 7.0f);
  EXPECT_EQ(r.run.file.cell.gamma, 120.0f);
  EXPECT_TRUE(r.run.file.symbols_known);

  // Each vector is one read: what is left of its last record is passed over.
  const ReadResult v = read_text(" t\n 1 1 1 1 1.0 0\n unit cell...\n 1 2\n 3 99\n 4 5 6\n 7, 8, 9\n" +
                                 kOneType + "   1   1  0.0  0.0  0.0\n");
  ASSERT_EQ(v.console.error, "");
  const std::array<Vec3, 3> want{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
  EXPECT_EQ(v.run.file.cell.vectors, want);
}

TEST(StructureReader, TypeRecordSymbols) {
  struct Case {
    std::string record;
    int ntypes;
    std::vector<std::string> symbols;  // empty: no symbols
    std::string line;                  // a line the console must hold
  };
  const std::string head = " atomic coords... (types:";
  // Records of 200 characters whose last '=' has two characters after it, or only one.
  const std::string slot1 = head + " 1=Si";
  const std::string to196 = slot1 + std::string(196 - slot1.size(), ' ');
  const std::vector<Case> cases = {
      {head + " 1=Si 2=O )", 2, {"Si", "O "}, " 1 Si\n 2 O \n"},
      {head + " 1=Si 2=O", 2, {"Si", "O "}, " 2 O \n"},
      {head + " 1=Si)", 2, {}, "**WARNING** Insufficient number of element symbols in file: 1\n"},
      // Enough words, but no '=' for type 2: the symbols found are counted.
      {head + " 1=Si 2 O )", 2, {}, "in file: 1\n"},
      // Slots from type 10 on follow the symbol before them without a blank.
      {head + " 1=H  2=C  3=N  4=O  5=F  6=Na 7=Mg 8=Al 9=Si10=P )", 10,
       {"H ", "C ", "N ", "O ", "F ", "Na", "Mg", "Al", "Si", "P "}, " 9 Si\n 10 P \n"},
      {to196 + "2=Os", 2, {"Si", "Os"}, " 2 Os\n"},
      {to196 + " 2=O", 2, {}, "in file: 1\n"},
      {"atomic coords... (types: 1=Fe)", 1, {}, " Element symbols not obtained from .ZARN file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    std::string atoms;
    for (int t = 1; t <= c.ntypes; ++t)
      atoms += " " + std::to_string(t) + " " + std::to_string(t) + " 0.1 0.2 0.3\n";
    const ReadResult r = read_text(" t\n 2 2 " + std::to_string(c.ntypes) + " " +
                                   std::to_string(c.ntypes) + " 1.0 0\n" + kCubeCell +
                                   c.record + "\n" + atoms);
    ASSERT_EQ(r.console.error, "");
    EXPECT_EQ(r.run.file.symbols_known, !c.symbols.empty());
    for (std::size_t t = 0; t < c.symbols.size(); ++t)
      EXPECT_EQ(r.run.file.atom_types[t].symbol, c.symbols[t]);
    EXPECT_NE(r.console.out.find(c.line), std::string::npos) << r.console.out;
  }
}

TEST(StructureReader, ElementDataOfTheSymbols) {
  const ReadResult r = read_text(" t\n 2 2 2 2 1.0 0\n" + kCubeCell +
                                 " atomic coords... (types: 1=Si 2=Xx)\n"
                                 "   1   1  0.0  0.0  0.0\n   2   2  0.5  0.5  0.5\n");
  ASSERT_EQ(r.console.error, "");
  EXPECT_EQ(r.run.file.type(1).z, 14);
  EXPECT_GT(r.run.file.type(1).mass, 28.0f);
  EXPECT_EQ(r.run.file.type(2).z, 0);  // not in the table: left at 0, nothing printed
  EXPECT_EQ(r.run.file.type(2).mass, 0.0f);
}

TEST(StructureReader, WeightFromTheSixthWord) {
  struct Case {
    const char* tail;  // what follows the three coordinates
    float weight;
  };
  const std::vector<Case> cases = {
      {" 0.5   (Fe1 1a)", 0.5f}, {"   (Fe1 1a)", 1.0f}, {" -0.5", 1.0f},
      {" .5", 1.0f},               {" 2.5e-1", 0.25f},   {" 1(2)", 1.0f},
      {"", 1.0f},                  {" 0.75,", 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    const ReadResult r = read_text(" t\n 2 2 1 1 1.0 1\n" + kCubeCell + kOneType +
                                   "   1   1  0.0  0.0  0.0" + c.tail + "\n");
    ASSERT_EQ(r.console.error, "");
    EXPECT_EQ(r.run.file.cell_atoms[0].weight, c.weight);
  }
  // Without weighting no weight is read and no weight line printed.
  const ReadResult off = read_text(" t\n 2 2 1 1 1.0 0\n" + kCubeCell + kOneType +
                                   "   1   1  0.0  0.0  0.0 0.5\n");
  EXPECT_EQ(off.run.file.cell_atoms[0].weight, 1.0f);
  EXPECT_EQ(off.console.out.find("Weight for atom"), std::string::npos);
}

TEST(StructureReader, MultiplicitiesFromRunsOfUniqueAtoms) {
  struct Case {
    const char* name;
    int cell_mode;
    std::vector<bool> labelled;
    std::vector<int> multiplicity;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"crystal", 2, {true, false, false, true, false, true}, {3, 3, 3, 2, 2, 1},
       " Number of unique atoms = 3\n"},
      {"no labels", 2, {false, false, false, false}, {4, 4, 4, 4},
       " **WARNING** No unique atoms found\n"},
      {"first atom unlabelled", 2, {false, true, false}, {1, 2, 2}, "unique atoms = 1\n"},
      {"molecule", 0, {true, false, false}, {1, 1, 1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.labelled.size());
    std::string text = " t\n " + std::to_string(c.cell_mode) + " " +
                       (c.cell_mode == 0 ? "1" : "2") + " " + std::to_string(n) + " 1 1.0 0\n" +
                       kCubeCell + kOneType;
    // Separators after the label do not hide it; a ')' inside a word does not make one.
    for (int i = 0; i < n; ++i)
      text += "   " + std::to_string(i + 1) + "   1  0.1  0.2  0.3" +
              (c.labelled[i] ? "   (Fe1 4a) ,\t" : "   x)y") + "\n";
    const ReadResult r = read_text(text);
    ASSERT_EQ(r.console.error, "");
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(r.run.file.cell_atoms[i].multiplicity, c.multiplicity[i]) << "atom " << i + 1;
      EXPECT_EQ(r.run.file.cell_atoms[i].unique, c.cell_mode == 0 || c.labelled[i] ? 1 : 0);
    }
    EXPECT_NE(r.console.out.find(c.line), std::string::npos) << r.console.out;
  }
}

TEST(StructureReader, RecordsOfManyWordsAreRead) {
  // Both records within their 200 characters, with more than 79 words.
  std::string words;
  for (int k = 0; k < 80; ++k) words += " w";
  const ReadResult r = read_text(" t\n 2 2 1 1 1.0 1\n" + kCubeCell +
                                 " atomic coords... (types: 1=Fe" + words + ")\n" +
                                 "   1   1  0.0  0.0  0.0 0.5" + words + " (Fe1)\n");
  ASSERT_EQ(r.console.error, "");
  EXPECT_EQ(r.run.file.type(1).symbol, "Fe");
  EXPECT_EQ(r.run.file.cell_atoms[0].weight, 0.5f);
  EXPECT_EQ(r.run.file.cell_atoms[0].unique, 1);
}

TEST(StructureReader, FullCellOf189000AtomsIsRead) {
  std::string text = " t\n 2 2 189000 1 1.0 0\n" + kCubeCell + kOneType;
  text.reserve(text.size() + 189000 * 24);
  for (int i = 1; i <= 189000; ++i) text += " " + std::to_string(i) + " 1 0.5 0.5 0.5\n";
  const ReadResult r = read_text(text);
  ASSERT_EQ(r.console.error, "");
  EXPECT_EQ(r.console.stop, -1);
  ASSERT_EQ(r.run.file.cell_atoms.size(), 189000u);
  EXPECT_EQ(r.run.file.cell_atoms.back().position, (Vec3{0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace kz
