// Tests of the .atm input file for the outside program ATOMS.
#include <gtest/gtest.h>

#include <string>

#include "converter/atoms_file.h"
#include "scratch_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

UniqueAtom at(const std::string& element, float x, float y = 0.5f, float z = 0.0f) {
  UniqueAtom u;
  u.element = element;
  u.x = x;
  u.y = y;
  u.z = z;
  return u;
}

std::string write(const ScratchDir& dir, ConverterRun& run) {
  run.base_name = dir.file("s");
  run.base_len = static_cast<int>(run.base_name.size());
  ScriptedConsole con;
  write_atoms_file(con, run);
  return con.written();
}

TEST(AtomsFile, RunningCountPerElementAndFiveColumnLabels) {
  ScratchDir dir;
  ConverterRun run;
  // Serial numbers of the input play no part; "O " and "Os" are counted apart; .xref
  // coordinates are written as held, negative ones included.
  run.unique_atoms = {at("Fe", 0.125f), at("Fe", 0.25f), at("O ", -0.25f), at("Os", 0.5f),
                      at("Fe", 0.75f), at("O ", 1.5f)};
  const std::string console = write(dir, run);
  const std::string records =
      " Fe1    0.1250  0.5000  0.0000\n"
      " Fe2    0.2500  0.5000  0.0000\n"
      " O1    -0.2500  0.5000  0.0000\n"
      " Os1    0.5000  0.5000  0.0000\n"
      " Fe3    0.7500  0.5000  0.0000\n"
      " O2     1.5000  0.5000  0.0000\n";
  EXPECT_EQ(dir.read("s.atm"), records);
  EXPECT_EQ(console.rfind(" Creating file " + dir.file("s.atm") + "\n", 0), 0u) << console;
  ASSERT_GE(console.size(), records.size());
  EXPECT_EQ(console.substr(console.size() - records.size()), records);
}

TEST(AtomsFile, LabelOfFiveColumnsOrMoreHasNoGap) {
  ScratchDir dir;
  ConverterRun run;
  for (int i = 0; i < 100; ++i) run.unique_atoms.push_back(at("Fe", 0.0f));
  const std::string file = (write(dir, run), dir.read("s.atm"));
  EXPECT_NE(file.find("\n Fe99   0.0000"), std::string::npos);
  EXPECT_NE(file.find("\n Fe100  0.0000  0.5000  0.0000\n"), std::string::npos);
}

}  // namespace
}  // namespace kz
