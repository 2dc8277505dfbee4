// Tests of the element ordering list, the atom types and the weights.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Model/free_format.h"
#include "Model/run_stop.h"
#include "converter/atom_types.h"
#include "scratch_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

// A run whose atom list holds the given elements (weights 1 unless given).
ConverterRun run_with(const std::vector<std::string>& elements,
                      const std::vector<float>& weights = {}) {
  ConverterRun run;
  for (std::size_t j = 0; j < elements.size(); ++j) {
    AtomEntry a;
    a.element = elements[j];
    if (j < weights.size()) a.weight = weights[j];
    run.atom_list.push_back(a);
  }
  return run;
}

void add_unique(ConverterRun& run, const std::string& element) {
  UniqueAtom u;
  u.element = element;
  run.unique_atoms.push_back(u);
}

// Runs the step with G_F naming the scratch directory, whose kadro.dat holds `list`.
struct Outcome {
  std::string console;
  bool stopped = false;
  int status = -1;
};
Outcome run_step(const ScratchDir& dir, const std::string& list, ConverterRun& run,
                 const std::string& replies = "\n") {
  dir.write("kadro.dat", list);
  setenv("G_F", (dir.path() + "/").c_str(), 1);
  ScriptedConsole con(replies);
  Outcome o;
  try {
    make_atom_types(con, run);  // a run-time error goes to the caller
  } catch (const ProgramStop& s) {
    o.stopped = true;
    o.status = s.status;
  }
  o.console = con.written();
  return o;
}

std::string empty_line() {
  std::ostringstream s;
  write_free(s);
  return s.str();
}

TEST(AtomTypes, ConsoleOfAPlainRun) {
  ScratchDir dir;
  ConverterRun run = run_with({"Si", "O ", "O "});
  add_unique(run, "Si");
  add_unique(run, "O ");
  const Outcome o = run_step(dir, "title line\nSi\nO\n", run);
  const std::string name = dir.file("kadro.dat");
  const std::string expected =
      " Default element ordering list file is " + name + std::string(40 - name.size(), ' ') +
      "\n Give file name (carriage return selects default) >  File found : " + name +
      "\n Number of elements in ordering list file = 2\n"
      " Element ordering list: SiO \n" +
      empty_line() + " Number of types found = 2\n";
  EXPECT_EQ(o.console, expected);
  EXPECT_FALSE(o.stopped);
  EXPECT_EQ(run.types.ntypes, 2);
  EXPECT_EQ(run.types.ndw, 1);
  EXPECT_FALSE(run.error_flag);
}

TEST(AtomTypes, ListOrderDecidesTheTypes) {
  struct Case {
    const char* what;
    std::string list;
    std::vector<int> atom_types;  // of Si, O, O
    std::vector<std::string> symbols;
    int unique_si_type;
  };
  std::string long_list = "title\nO\n";
  for (int i = 0; i < 111; ++i) long_list += "Xx\n";
  long_list += "Si\n";  // entry 113: beyond the list
  const std::vector<Case> cases = {
      {"Si before O", "t\nSi\nO\n", {1, 2, 2}, {"Si", "O "}, 1},
      {"O before Si", "t\nO\nSi\n", {2, 1, 1}, {"O ", "Si"}, 2},
      {"repeated entry: last wins", "t\nH\nHe\nO\nLi\nSi\nB\nC\nN\nF\nO\n", {1, 2, 2},
       {"Si", "O "}, 1},
      {"letter case counts", "t\nsi\nO\n", {0, 1, 1}, {"O "}, 0},
      {"a blank counts", "t\nS\nO\n", {0, 1, 1}, {"O "}, 0},
      {"record 1 is ignored whatever it holds", "Si\nO\n", {0, 1, 1}, {"O "}, 0},
      {"reading stops at 112 entries", long_list, {0, 1, 1}, {"O "}, 0},
      {"a file without a final line end", "t\nO\nSi", {2, 1, 1}, {"O ", "Si"}, 2},
      {"CR LF line ends: a one-letter entry is still blank padded", "t\r\nO\r\nSi\r\n",
       {2, 1, 1}, {"O ", "Si"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ConverterRun run = run_with({"Si", "O ", "O "});
    add_unique(run, "Si");
    add_unique(run, "O ");
    const Outcome o = run_step(dir, c.list, run);
    ASSERT_FALSE(o.stopped);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(run.atom_list[j].type, c.atom_types[j]) << j;
    EXPECT_EQ(run.types.symbols, c.symbols);
    EXPECT_EQ(run.types.ntypes, static_cast<int>(c.symbols.size()));
    EXPECT_EQ(run.unique_atoms[0].type, c.unique_si_type);
    EXPECT_EQ(run.error_flag, c.unique_si_type == 0);
    EXPECT_EQ(o.console.find("**Element type error") != std::string::npos,
              c.unique_si_type == 0);
  }
}

TEST(AtomTypes, ElementMissingFromTheListIsReportedPerPosition) {
  ScratchDir dir;
  ConverterRun run = run_with({"O ", "Si", "Si"});
  add_unique(run, "O ");
  add_unique(run, "Si");
  const Outcome o = run_step(dir, "t\nO\n", run);
  const std::string block_for = "** An element has been encountered not in the ordering list **\n"
                                " Element ordering list:O \n"
                                " The element is Si\n";
  EXPECT_NE(o.console.find(" " + block_for + " Atom number =2\n " + block_for + " Atom number =3\n"),
            std::string::npos)
      << o.console;
  EXPECT_EQ(run.atom_list[1].type, 0);
  EXPECT_EQ(run.unique_atoms[1].type, 0);
  EXPECT_TRUE(run.error_flag);
}

TEST(AtomTypes, ListWithOnlyItsTitleStopsTheRun) {
  ScratchDir dir;
  ConverterRun run = run_with({"Na", "Cl"});
  const Outcome o = run_step(dir, "title only\n", run);
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.status, kExitError);
  EXPECT_TRUE(run.error_flag);
  EXPECT_NE(o.console.find(" Number of elements in ordering list file = 0\n"), std::string::npos);
  const std::string tail = " Atom number =2\n Number of types found = 0\n"
                           " ** ERROR : ntypes should not be zero **\n";
  ASSERT_GE(o.console.size(), tail.size());
  EXPECT_EQ(o.console.substr(o.console.size() - tail.size()), tail);
}

TEST(AtomTypes, EmptyListFileIsARunTimeError) {
  ScratchDir dir;
  ConverterRun run = run_with({"Na"});
  EXPECT_THROW(run_step(dir, "", run), RunTimeError);
}

TEST(AtomTypes, MissingFileIsAskedForAgainWithTheDefault) {
  ScratchDir dir;
  ConverterRun run = run_with({"Na"});
  const std::string other = dir.file("other.dat");
  dir.write("other.dat", "t\nNa\n");
  // A missing name, then another file: the default is offered again in between.
  const Outcome o = run_step(dir, "t\nCl\nNa\n", run, dir.file("none.dat") + "\n" + other + "\n");
  EXPECT_NE(o.console.find(" Failure locating file " + dir.file("none.dat") + "\n Default element"),
            std::string::npos)
      << o.console;
  EXPECT_NE(o.console.find(" File found : " + other + "\n"), std::string::npos);
  EXPECT_EQ(run.atom_list[0].type, 1);  // from other.dat, where Na is entry 1
}

TEST(AtomTypes, WeightsAboveOneAreOfferedForNormalising) {
  struct Case {
    std::string replies;  // the list-file reply, then the answers
    std::vector<float> weights_after;
    int ndw;
    bool asked;
  };
  const std::vector<Case> cases = {
      {"\n\n", {0.25f, 1.0f}, 2, true},      // empty reply takes the default 2
      {"\n3\n1\n", {0.5f, 2.0f}, 1, true},   // 3 is not offered: asked again
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    ConverterRun run = run_with({"O ", "O "}, {0.5f, 2.0f});
    const Outcome o = run_step(dir, "t\nO\n", run, c.replies);
    EXPECT_EQ(run.atom_list[0].weight, c.weights_after[0]);
    EXPECT_EQ(run.atom_list[1].weight, c.weights_after[1]);
    EXPECT_EQ(run.types.ndw, c.ndw);
    EXPECT_EQ(run.types.wmax, 2.0f);
    EXPECT_NE(o.console.find(" Largest weight found =   2.000000    \n"
                             " Give 2 to normalise weights to this value or 1 otherwise (2) > "),
              std::string::npos)
        << o.console;
  }
  // Weights of at most 1: no question.
  ScratchDir dir;
  ConverterRun run = run_with({"O ", "O "}, {0.5f, 1.0f});
  const Outcome o = run_step(dir, "t\nO\n", run);
  EXPECT_EQ(o.console.find("Largest weight"), std::string::npos);
  EXPECT_EQ(run.types.ndw, 1);
}

}  // namespace
}  // namespace kz
