// Tests of the .xref reader: the header walk, its two error blocks and the atom loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <unistd.h>

#include "Model/fixed_text.h"
#include "Model/run_stop.h"
#include "converter/run_state.h"
#include "converter/space_group_registry.h"
#include "converter/xref_reader.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

const std::string kFixtures = std::string(KZ_SOURCE_DIR) + "/tests/data/xref/";

std::string read_text(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The rock-salt fixture with `from` replaced by `to` (once), written as a temporary
// file; returns the name to type (without ".xref").
std::string edited_fixture(const std::string& from, const std::string& to) {
  std::string text = read_text(kFixtures + "nacl_icsd.xref");
  if (!from.empty()) {
    const std::size_t p = text.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) text.replace(p, from.size(), to);
  }
  const std::string base =
      (std::filesystem::temp_directory_path() / ("kz_xref_" + std::to_string(::getpid()))).string();
  std::ofstream(base + ".xref", std::ios::binary) << text;
  return base;
}

struct Outcome {
  enum Kind { kReturned, kStopped, kRunTime } kind = kReturned;
  int status = 0;
  std::string console;
};

Outcome run_reader(const std::string& replies, ConverterRun& run) {
  const SgSettingTable table = build_sg_setting_table();
  const ConsoleRun r = run_on_replies(replies, [&](Console& con) { read_xref(con, run, table); });
  Outcome o;
  if (r.stop >= 0) {
    o.kind = Outcome::kStopped;
    o.status = r.stop;
  } else if (!r.error.empty()) {
    o.kind = Outcome::kRunTime;
  }
  o.console = r.out;
  return o;
}

std::string last_lines(const std::string& text, int n) {
  std::vector<std::string> lines;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line + "\n");
  std::string tail;
  for (std::size_t i = lines.size() > static_cast<std::size_t>(n) ? lines.size() - n : 0;
       i < lines.size(); ++i) {
    tail += lines[i];
  }
  return tail;
}

std::string block(const std::string& first, const std::string& record) {
  return " " + first + "\n Last string read:\n " + fixed(record, 80) + "\n";
}
const char* kReading = "An error occurred whilst reading the data file";
const char* kExtracting = "An error occurred whilst extracting data from the file";

// Faults of the header: which block comes, and which record it shows.
TEST(ReadXref, HeaderFaultsStopWithTheRightBlockAndRecord) {
  struct Case {
    const char* what;
    std::string from, to;
    std::string tail;  // the last three console lines
  } cases[] = {
      // "Entry" in column 1 is not the landmark: the walk reads to the end of the file
      // and shows the last record it read.
      {"entry in column 1", " Entry 1001", "Entry 1001",
       block(kReading, "Remarks on the structure: refined in the cubic setting")},
      // A record short before the cell: "Dimensions" is passed over, and the record
      // after the skipped ones is the angle record.
      {"dimensions missing", " Author(s)       Nobody, A.; Somebody, B.\n", "",
       block(kReading, "Angles      90.  90.  90.")},
      {"angles missing", "Angles      90.  90.  90.", "Angle       90.  90.  90.",
       block(kReading, "Angle       90.  90.  90.")},
      // The group number record holds no integer from column 18 on.
      {"unreadable group number", " SG Number       225", " SG Number       F m -3 m",
       block(kExtracting, " SG Number       F m -3 m")},
      {"blank group number", " SG Number       225", " SG Number",
       block(kExtracting, " SG Number")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string base = edited_fixture(c.from, c.to);
    ConverterRun run;
    Outcome o = run_reader(base + "\n", run);
    EXPECT_EQ(o.kind, Outcome::kStopped);
    EXPECT_EQ(o.status, kExitError);
    EXPECT_EQ(last_lines(o.console, 3), c.tail);
    std::remove((base + ".xref").c_str());
  }
}

// The file ends while records are being skipped: the block shows the skipped-record
// buffer, that is the last record passed over.
TEST(ReadXref, EndOfFileWhileSkipping) {
  std::string text = read_text(kFixtures + "nacl_icsd.xref");
  text = text.substr(0, text.find(" Pearson"));  // stops after "Crystal System"
  const std::string base = edited_fixture("", "");
  std::ofstream(base + ".xref", std::ios::binary) << text;
  ConverterRun run;
  Outcome o = run_reader(base + "\n", run);
  EXPECT_EQ(o.kind, Outcome::kStopped);
  EXPECT_EQ(last_lines(o.console, 3), block(kReading, " Crystal System  cubic"));
  std::remove((base + ".xref").c_str());
}

// Cell values that do not read are run-time errors, also where the record lacks them.
TEST(ReadXref, UnreadableCellValueIsARunTimeError) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {
      {"Dimensions  5.6402(3)  5.6402(3)  5.6402(3)", "Dimensions  5.6402(3)  a.b  5.6402"},
      {"Dimensions  5.6402(3)  5.6402(3)  5.6402(3)", "Dimensions  5.6402(3)  5.6402(3)"},
      {"Angles      90.  90.  90.", "Angles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string base = edited_fixture(c.from, c.to);
    ConverterRun run;
    Outcome o = run_reader(base + "\n", run);
    EXPECT_EQ(o.kind, Outcome::kRunTime);
    std::remove((base + ".xref").c_str());
  }
}

// A group number outside the table's 1..230 is refused like an unprogrammed group.
TEST(ReadXref, GroupNumberOutsideTheTableIsNotProgrammed) {
  for (const char* number : {"0", "231", "-5", "100000"}) {
    SCOPED_TRACE(number);
    const std::string base =
        edited_fixture(" SG Number       225", std::string(" SG Number       ") + number);
    ConverterRun run;
    Outcome o = run_reader(base + "\n", run);
    EXPECT_EQ(o.kind, Outcome::kStopped);
    EXPECT_EQ(o.status, kExitError);
    EXPECT_NE(o.console.find(" This space group has not been programmed\n"),
              std::string::npos);
    std::remove((base + ".xref").c_str());
  }
}

// The whole rock-salt file: header values, the unique atoms as read and the cell.
TEST(ReadXref, ReadsRockSaltInBothLayouts) {
  for (const char* name : {"nacl_icsd", "nacl_mdf"}) {
    SCOPED_TRACE(name);
    ConverterRun run;
    // Name, then the tolerance question kept at its default.
    Outcome o = run_reader(kFixtures + name + "\n\n", run);
    ASSERT_EQ(o.kind, Outcome::kReturned) << o.console;
    EXPECT_EQ(run.cell.a, 5.6402f);
    EXPECT_EQ(run.cell.c, 5.6402f);
    EXPECT_EQ(run.cell.gamma, 90.0f);
    EXPECT_EQ(run.sg_number, 225);
    EXPECT_EQ(run.sg_symbol, fixed("F m -3 m", 20));
    EXPECT_EQ(run.weighting_mode, 1);
    EXPECT_FALSE(run.error_flag);
    EXPECT_FALSE(run.full_multiplicity);
    EXPECT_EQ(run.nd, 1);
    ASSERT_EQ(run.unique_atoms.size(), 2u);  // the K line after the text line is not read
    EXPECT_EQ(run.unique_atoms[0].element, "Na");
    EXPECT_EQ(run.unique_atoms[0].occupancy, 0.5f);
    EXPECT_EQ(run.unique_atoms[0].multiplicity, 4);
    EXPECT_EQ(run.unique_atoms[0].serial, 0);
    EXPECT_EQ(run.unique_atoms[1].element, "Cl");
    EXPECT_EQ(run.unique_atoms[1].x, 0.5f);
    ASSERT_EQ(run.atom_list.size(), 8u);
    for (int j = 0; j < 8; ++j) {
      EXPECT_EQ(run.atom_list[j].element, j < 4 ? "Na" : "Cl");
      EXPECT_EQ(run.atom_list[j].weight, j < 4 ? 0.5f : 1.0f);
    }
    EXPECT_NE(o.console.find(" Lattice parameters :   5.640200       5.640200       5.640200    \n"
                             " Angles :   90.00000       90.00000       90.00000    \n"
                             " Space Group: F m -3 m             225\n"
                             " Space group number = 225\n"),
              std::string::npos);
  }
}

// A group with settings: the setting is asked; the unique atoms keep the coordinates as
// read while the expansion wraps them; an atom short of its multiplicity is warned about.
TEST(ReadXref, SettingQuestionAndMultiplicityWarning) {
  ConverterRun run;
  Outcome o = run_reader(kFixtures + "p21n\n2\n\n", run);
  ASSERT_EQ(o.kind, Outcome::kReturned) << o.console;
  EXPECT_EQ(run.setting, 2);
  EXPECT_EQ(run.nd, 4);
  EXPECT_EQ(run.weighting_mode, 0);
  ASSERT_EQ(run.unique_atoms.size(), 3u);
  EXPECT_EQ(run.unique_atoms[0].z, -0.3456f);
  EXPECT_EQ(run.atom_list[0].z, -0.3456f + 1.0f);
  EXPECT_EQ(run.unique_atoms[2].x, -0.5f);  // shown wrapped in the warning below
  EXPECT_EQ(run.unique_atoms[2].z, 1.5f);
  ASSERT_EQ(run.atom_list.size(), 4u + 2u + 2u);
  EXPECT_TRUE(run.error_flag);
  EXPECT_NE(o.console.find(" Expected number of positions = 4\n"
                           " Number of positions calculated for atom = 2\n"),
            std::string::npos);
  EXPECT_NE(o.console.find(" Atom is : O2  4e \nCoordinates are:  0.5000 0.5000 0.5000\n"),
            std::string::npos);
}

// A setting with an axis code (Pbnm of Pnma, code 3: standard x, y, z = y', z', x'):
// the cell edges are permuted once, with the notice, before the first atom; the warning
// shows the coordinates moved to the standard setting; the unique atoms keep them as read.
TEST(ReadXref, AxisSettingMovesAtomsButNotTheUniqueAtoms) {
  std::string text = read_text(kFixtures + "nacl_icsd.xref");
  const std::pair<std::string, std::string> edits[] = {
      {"Dimensions  5.6402(3)  5.6402(3)  5.6402(3)", "Dimensions  5.0  6.0  7.0"},
      {" SG Number       225", " SG Number       62"},
      {"Na1 +1    4a   0.5    0      0      0\nCl1 -1    4b   -      0.5(1) 0.5    0.5\n",
       // 4c of Pbnm (x, y, 1/4) given as 8d, then a general position.
       "O1  -2    8d   -      0.1    0.2    0.25\nSi1 +4    8d   -      0.1    0.2    0.3\n"},
  };
  for (const auto& e : edits) {
    const std::size_t p = text.find(e.first);
    ASSERT_NE(p, std::string::npos) << e.first;
    text.replace(p, e.first.size(), e.second);
  }
  const std::string base = edited_fixture("", "");
  std::ofstream(base + ".xref", std::ios::binary) << text;
  ConverterRun run;
  Outcome o = run_reader(base + "\n3\n\n", run);
  std::remove((base + ".xref").c_str());
  ASSERT_EQ(o.kind, Outcome::kReturned) << o.console;
  EXPECT_EQ(run.setting, 3);
  EXPECT_EQ(run.cell.a, 6.0f);
  EXPECT_EQ(run.cell.b, 7.0f);
  EXPECT_EQ(run.cell.c, 5.0f);
  const std::string notice = " ** NB axes have been swapped **\n";
  const std::size_t at = o.console.find(notice);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(o.console.find(notice, at + 1), std::string::npos);
  EXPECT_LT(at, o.console.find(" ** WARNING **"));
  EXPECT_NE(o.console.find(" Expected number of positions = 8\n"
                           " Number of positions calculated for atom = 4\n"),
            std::string::npos);
  EXPECT_NE(o.console.find(" Atom is : O1  8d \nCoordinates are:  0.20 0.25 0.10\n"),
            std::string::npos);
  ASSERT_EQ(run.unique_atoms.size(), 2u);
  EXPECT_EQ(run.unique_atoms[0].x, 0.1f);
  EXPECT_EQ(run.unique_atoms[0].z, 0.25f);
  EXPECT_EQ(run.unique_atoms[1].z, 0.3f);
  ASSERT_EQ(run.atom_list.size(), 4u + 8u);
  EXPECT_EQ(run.atom_list[4].x, 0.2f);
  EXPECT_EQ(run.atom_list[4].y, 0.3f);
  EXPECT_EQ(run.atom_list[4].z, 0.1f);
}

}  // namespace
}  // namespace kz
