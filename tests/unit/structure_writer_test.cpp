// Tests of the .zarn structure file writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/structure_writer.h"
#include "scratch_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

AtomEntry atom(float x, float y, float z, int type, float weight = 1.0f,
               const std::string& label = "") {
  AtomEntry a;
  a.x = x;
  a.y = y;
  a.z = z;
  a.type = type;
  a.weight = weight;
  a.label = std::string(kLabelLength, ' ');
  a.label.replace(0, label.size(), label);
  return a;
}

// A run writing into the scratch directory under the base name `name`.
ConverterRun run_in(const ScratchDir& dir, const std::string& name) {
  ConverterRun run;
  run.base_name = dir.file(name);
  run.base_len = static_cast<int>(run.base_name.size());
  return run;
}

std::string write(ConverterRun& run) {
  ScriptedConsole con;
  write_structure_file(con, run);
  return con.written();
}

TEST(StructureWriter, QuartzHeaderAndFirstAtom) {
  ScratchDir dir;
  ConverterRun run = run_in(dir, "quartz");
  run.cell = {4.875f, 4.875f, 5.375f, 90.0f, 90.0f, 120.0f};  // 3 decimals exactly
  run.nd = 4;
  run.types.ntypes = 2;
  run.types.symbols = {"Si", "O "};
  run.atom_list.push_back(atom(0.4697f, 0.0f, 0.0f, 1, 1.0f, "(Si1 3a)"));
  for (int j = 1; j < 9; ++j) run.atom_list.push_back(atom(0.1f * j, 0.5f, 0.25f, j < 3 ? 1 : 2));
  const std::string console = write(run);
  const std::string file = dir.read("quartz.zarn");
  const std::string head = " File for " + dir.file("quartz") +
                           " - created by KADRO\n"
                           " 2 2 9  2 1.0 0\n"
                           " unit cell...\n"
                           "   4.875   4.875   5.375\n"
                           "  90.000  90.000 120.000\n";
  ASSERT_EQ(file.substr(0, head.size()), head);
  const std::size_t r7 = file.find("\n", head.size()) + 1;  // after the empty record R6
  EXPECT_EQ(file.substr(r7), std::string(" atomic coords... (types: 1=Si 2=O )\n") +
                                 "   1   1  0.4697  0.0000  0.0000   (Si1 3a)       \n"
                                 "   2   1  0.1000  0.5000  0.2500                  \n"
                                 "   3   1  0.2000  0.5000  0.2500                  \n"
                                 "   4   2  0.3000  0.5000  0.2500                  \n"
                                 "   5   2  0.4000  0.5000  0.2500                  \n"
                                 "   6   2  0.5000  0.5000  0.2500                  \n"
                                 "   7   2  0.6000  0.5000  0.2500                  \n"
                                 "   8   2  0.7000  0.5000  0.2500                  \n"
                                 "   9   2  0.8000  0.5000  0.2500                  \n");
  // The console shows the file name, the opening report and then the same records.
  EXPECT_EQ(console.rfind(" Creating file " + dir.file("quartz.zarn") + "\n", 0), 0u) << console;
  ASSERT_GE(console.size(), file.size());
  EXPECT_EQ(console.substr(console.size() - file.size()), file);
}

TEST(StructureWriter, WeightsOnlyWhereTheyDifferFromOne) {
  struct Case {
    const char* what;
    int mode;
    int ndw;
    float weight;
    std::string record;
  };
  const std::vector<Case> cases = {
      {"half occupied", 1, 1, 0.5f, "   1   1  0.25  0.50  0.75 0.5   (O1)           \n"},
      {"full occupancy", 1, 1, 1.0f, "   1   1  0.25  0.50  0.75   (O1)           \n"},
      {"weighting mode 0", 0, 1, 0.5f, "   1   1  0.25  0.50  0.75   (O1)           \n"},
      {"two decimals", 1, 2, 0.25f, "   1   1  0.25  0.50  0.75 0.25   (O1)           \n"},
      // Not normalised: the field is widened rather than filled with asterisks.
      {"weight of 12.5", 1, 1, 12.5f, "   1   1  0.25  0.50  0.75 12.5   (O1)           \n"},
      {"weight of 100", 1, 1, 100.0f, "   1   1  0.25  0.50  0.75 100.0   (O1)           \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ConverterRun run = run_in(dir, "w");
    run.cell = {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f};
    run.nd = 2;
    run.weighting_mode = c.mode;
    run.types.ntypes = 1;
    run.types.symbols = {"O "};
    run.types.ndw = c.ndw;
    run.atom_list.push_back(atom(0.25f, 0.5f, 0.75f, 1, c.weight, "(O1)"));
    write(run);
    const std::string file = dir.read("w.zarn");
    const std::string r2 = " 2 2 1  1 1.0 " + std::to_string(c.mode) + "\n";
    EXPECT_NE(file.find(r2), std::string::npos) << file;
    ASSERT_GE(file.size(), c.record.size());
    EXPECT_EQ(file.substr(file.size() - c.record.size()), c.record);
  }
}

TEST(StructureWriter, CellValuesTooWideAreWidenedOnly) {
  ScratchDir dir;
  ConverterRun run = run_in(dir, "big");
  run.cell = {1234.5f, 999.5f, 5.25f, 90.0f, 90.0f, 90.0f};
  run.types.ntypes = 1;
  run.types.symbols = {"O "};
  run.atom_list.push_back(atom(0.0f, 0.0f, 0.0f, 1));
  const std::string console = write(run);
  const std::string file = dir.read("big.zarn");
  // ndc = 2 (from 5.25): F6.2 holds 999.50 but not 1234.50.
  EXPECT_NE(file.find("\n 1234.50 999.50   5.25\n  90.00  90.00  90.00\n"), std::string::npos)
      << file;
}

TEST(StructureWriter, IndexWidthTypeZeroAndManyTypes) {
  ScratchDir dir;
  ConverterRun run = run_in(dir, "many");
  run.cell = {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f};
  const char* names[] = {"H ", "He", "Li", "Be", "B ", "C ", "N ", "O ", "Na", "Mg", "Al", "Si"};
  run.types.ntypes = 12;
  for (const char* n : names) run.types.symbols.push_back(n);
  for (int j = 0; j < 999; ++j) run.atom_list.push_back(atom(0.0f, 0.0f, 0.0f, j % 13));
  write(run);
  const std::string file = dir.read("many.zarn");
  EXPECT_NE(file.find("\n 2 2 999 12 1.0 0\n"), std::string::npos);
  EXPECT_NE(file.find("\n atomic coords... (types: 1=H  2=He 3=Li 4=Be 5=B  6=C  7=N  8=O  9=Na"
                      "10=Mg11=Al12=Si)\n"),
            std::string::npos)
      << file;
  // 999 atoms: the index takes LEN_INT(1000) = 4 columns; type 0 is written as "  0".
  EXPECT_NE(file.find("\n    1   0  0.0  0.0  0.0   "), std::string::npos);
  EXPECT_NE(file.find("\n  999  10  0.0  0.0  0.0   "), std::string::npos);
}

TEST(StructureWriter, FileThatCannotBeCreatedLeavesTheConsoleEcho) {
  ScratchDir dir;
  ConverterRun run;
  run.base_name = dir.file("no/such/dir/x");
  run.base_len = static_cast<int>(run.base_name.size());
  run.cell = {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f};
  run.types.ntypes = 1;
  run.types.symbols = {"O "};
  run.atom_list.push_back(atom(0.5f, 0.0f, 0.0f, 1, 1.0f, "(O1)"));
  const std::string console = write(run);
  EXPECT_NE(console.find("** Error in open_new_file **"), std::string::npos);
  EXPECT_NE(console.find("   1   1  0.5  0.0  0.0   (O1)           \n"), std::string::npos);
}

}  // namespace
}  // namespace kz
