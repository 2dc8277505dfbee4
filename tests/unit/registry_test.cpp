// Tests of the space-group registry, its listing, and the setting and tolerance dialogue.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "Model/run_stop.h"
#include "converter/space_group_registry.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

std::string setting_line(int k, const std::string& name) {
  std::string padded = name;
  padded.resize(65, ' ');
  return std::string("  Setting") + (k < 10 ? " " : "") + std::to_string(k) + ": " + padded + "\n";
}

TEST(Registry, ListingOfProgrammedGroups) {
  const SgSettingTable table = build_sg_setting_table();
  std::ostringstream out;
  list_programmed_groups(out, table);
  EXPECT_EQ(out.str(),
            " Programmed space groups:\n"
            "   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17  19  20  23 \n"
            "  25  29  31  33  35  36  37  38  40  41  42  43  46  50  51  53  55  56  57  58 \n"
            "  59  60  61  62  63  64  65  67  70  71  72  74  75  76  77  82  84  85  87  88 \n"
            "  91  92  96 100 105 110 113 114 117 120 122 123 127 129 131 132 135 136 138 139 \n"
            " 140 141 142 143 144 145 146 147 148 150 152 154 159 160 161 163 164 165 166 167 \n"
            " 169 173 174 176 177 180 182 185 186 189 191 194 197 198 203 204 205 206 212 215 \n"
            " 216 217 219 220 221 224 225 226 227 229 230                                     \n"
            " Number of programmed groups = 131\n"
            "\n");
}

TEST(Registry, NamesAreKeptCharacterForCharacterQuirksIncluded) {
  const SgSettingTable table = build_sg_setting_table();
  struct Case {
    int group, setting;
    const char* name;
  };
  const Case cases[] = {
      {148, 2, "R3-H No 148 Rhombohedral axes"},  // rhombohedral, yet "R3-H"
      {227, 1, "Fd-3m  No 227 Origin choice 1"},  // two blanks kept
      {61, 5, "PBCA No 61 Setting Pbca"},         // repeats settings 1 and 3
      {65, 2, "CMMM No 65 Setting Cmmm ban"},
      {15, 9, "I12/c1 No 15 unique axis b cell choice 3, cba"},
      {15, 7, "not programmed"},
      {33, 2, "not programmed"},
      {225, 1, "not programmed"},  // the one setting of a single-setting group
  };
  for (const Case& c : cases) {
    std::string want = c.name;
    want.resize(65, ' ');
    EXPECT_EQ(table.names[c.group][c.setting - 1], want) << c.group << "/" << c.setting;
  }
  EXPECT_EQ(table.nsettings[15], 18);
  EXPECT_EQ(table.nsettings[50], 12);
  EXPECT_EQ(table.nsettings[1], 1);
  EXPECT_EQ(table.programmed[89], 0);  // positions exist, yet it may not be used
  EXPECT_EQ(table.programmed[230], 1);
}

// Every usable (group, setting) must be one that the independent table of general
// positions holds, and the other way round; only group 89 has positions but is refused.
TEST(Registry, UsableSettingsMatchTheReferenceTable) {
  std::ifstream ref(KZ_SOURCE_DIR "/tests/data/general-positions.tsv");
  ASSERT_TRUE(ref) << "reference table missing";
  std::set<std::pair<int, int>> want;
  std::string line;
  while (std::getline(ref, line)) {
    std::istringstream fields(line);
    int group = 0, setting = 0;
    if (fields >> group >> setting && group != 89) want.insert({group, setting});
  }
  const SgSettingTable table = build_sg_setting_table();
  std::string unnamed = "not programmed";
  unnamed.resize(65, ' ');
  std::set<std::pair<int, int>> usable;
  for (int g = 1; g <= 230; ++g) {
    if (table.programmed[g] != 1) continue;
    if (table.nsettings[g] == 1) {
      usable.insert({g, 1});
      continue;
    }
    for (int k = 1; k <= table.nsettings[g]; ++k) {
      if (table.names[g][k - 1] != unnamed) usable.insert({g, k});
    }
  }
  EXPECT_EQ(usable, want);
}

// Numbers the registry does not offer stop the run after the two lines, with status 1.
TEST(Getset, GroupNotProgrammedStops) {
  const SgSettingTable table = build_sg_setting_table();
  for (int group : {89, 18, 0, 231, -4}) {
    ScriptedConsole d("1\n");
    int setting = 3;
    bool error_flag = false;
    try {
      getset(d, table, group, setting, error_flag);
      ADD_FAILURE() << "group " << group << " was accepted";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.status, kExitError);
    }
    EXPECT_EQ(d.written(),
              " This space group has not been programmed\n"
              " Ask Tolvane to program it!\n")
        << group;
  }
}

TEST(Getset, SingleSettingGroupAsksNothing) {
  const SgSettingTable table = build_sg_setting_table();
  for (int group : {1, 225}) {
    ScriptedConsole d("");  // any question would meet the end of input
    int setting = 7;
    bool error_flag = false;
    getset(d, table, group, setting, error_flag);
    EXPECT_EQ(d.written(), " This space group has been programmed\n");
    EXPECT_EQ(setting, 1);
    EXPECT_FALSE(error_flag);
  }
}

// Unnamed settings, numbers past the group's count and numbers past the table are all
// refused the same way; only the list is shown again, not the count line.
TEST(Getset, RefusedSettingsListAgain) {
  const SgSettingTable table = build_sg_setting_table();
  ScriptedConsole d("2\n7\n19\n0\n6\n");
  int setting = 1;
  bool error_flag = false;
  getset(d, table, 33, setting, error_flag);
  std::string list;
  for (int k = 1; k <= 6; ++k) {
    list += setting_line(k, k == 1   ? "PNA21 No 33 Setting Pna21"
                            : k == 6 ? "PNA21 No 33 Setting Pn21a"
                                     : "not programmed");
  }
  const std::string prompt = " Give the required setting > ";
  const std::string refused = "\n ** ERROR: Setting not programmed!\n\n";
  std::string want = " This space group has been programmed\n"
                     " Number of settings for this space group = 6\n";
  for (int i = 0; i < 4; ++i) want += list + prompt + refused;
  want += list + prompt;
  EXPECT_EQ(d.written(), want);
  EXPECT_EQ(setting, 6);
  EXPECT_TRUE(error_flag);
}

TEST(Getset, Group15RefusesSevenAndNineteenAcceptsNine) {
  const SgSettingTable table = build_sg_setting_table();
  ScriptedConsole d("7\n19\n9\n");
  int setting = 1;
  bool error_flag = false;
  getset(d, table, 15, setting, error_flag);
  const std::string out = d.written();
  EXPECT_EQ(setting, 9);
  EXPECT_TRUE(error_flag);
  EXPECT_NE(out.find(setting_line(18, "not programmed")), std::string::npos);
  EXPECT_NE(out.find(setting_line(9, "I12/c1 No 15 unique axis b cell choice 3, cba")),
            std::string::npos);
  EXPECT_EQ(out.find("Number of settings for this space group = 18"),
            out.rfind("Number of settings for this space group = 18"));
}

TEST(Getset, EndOfInputInsideTheLoopEndsTheRun) {
  const SgSettingTable table = build_sg_setting_table();
  ScriptedConsole d("7\n");
  int setting = 1;
  bool error_flag = false;
  EXPECT_THROW(getset(d, table, 15, setting, error_flag), RunTimeError);
}

TEST(Gettol, ReplyKeepsOrReplacesTheTolerance) {
  struct Case {
    const char* reply;
    float want;
  };
  const Case cases[] = {{"\n", 1.5e-4f}, {"0.001\n", 0.001f}, {"0\n", 0.0f}, {"-2.5\n", -2.5f}};
  for (const Case& c : cases) {
    ScriptedConsole d(c.reply);
    float tol = 9.0f;  // each call starts again from 1.5e-4
    gettol(d, tol);
    EXPECT_EQ(tol, c.want) << c.reply;
    EXPECT_EQ(d.written(),
              "\n"
              " Distance tolerance for identifying duplicate positions = 0.1500000E-03\n"
              " Give new distance tolerance (CR for no change) > \n");
  }
}

TEST(Gettol, LettersEndTheRun) {
  ScriptedConsole d("abc\n");
  float tol = 0.0f;
  EXPECT_THROW(gettol(d, tol), RunTimeError);
}

}  // namespace
}  // namespace kz
