// The registry of programmed space groups, its start-up listing, and the setting and tolerance dialogue.
#include "converter/space_group_registry.h"

#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/prompts.h"
#include "Model/run_stop.h"

namespace kz {
namespace {

constexpr int kGroups = 230;
constexpr int kMaxSettings = 18;
constexpr std::size_t kNameLength = 65;
const char* const kNotProgrammed = "not programmed";

// Groups whose general positions the expansion can use.
const int kProgrammedGroups[] = {
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,
    19,  20,  23,  25,  29,  31,  33,  35,  36,  37,  38,  40,  41,  42,  43,  46,  50,
    51,  53,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  67,  70,  71,  72,
    74,  75,  76,  77,  82,  84,  85,  87,  88,  91,  92,  96,  100, 105, 110, 113, 114,
    117, 120, 122, 123, 127, 129, 131, 132, 135, 136, 138, 139, 140, 141, 142, 143, 144,
    145, 146, 147, 148, 150, 152, 154, 159, 160, 161, 163, 164, 165, 166, 167, 169, 173,
    174, 176, 177, 180, 182, 185, 186, 189, 191, 194, 197, 198, 203, 204, 205, 206, 212,
    215, 216, 217, 219, 220, 221, 224, 225, 226, 227, 229, 230};

struct NamedSetting {
  int group;
  int setting;
  const char* name;
};

// Number of settings offered, for the groups that offer more than one.
struct SettingCount {
  int group;
  int count;
};

const SettingCount kSettingCounts[] = {
    {2, 6},   {3, 2},   {4, 2},   {5, 6},   {6, 2},   {7, 6},   {8, 6},   {9, 6},
    {10, 2},  {11, 2},  {12, 6},  {13, 6},  {14, 6},  {15, 18}, {29, 6},  {33, 6},
    {36, 6},  {46, 6},  {50, 12}, {51, 6},  {53, 6},  {55, 6},  {56, 6},  {57, 6},
    {58, 6},  {59, 2},  {60, 6},  {61, 6},  {62, 6},  {63, 6},  {64, 6},  {65, 6},
    {67, 6},  {70, 2},  {85, 2},  {88, 2},  {129, 2}, {138, 2}, {141, 2}, {142, 2},
    {146, 2}, {148, 2}, {160, 2}, {161, 2}, {166, 2}, {167, 2}, {203, 2}, {224, 2},
    {227, 2}};

// Setting names exactly as users know them, repeats and oddities included.
const NamedSetting kNames[] = {
    {2, 1, "P -1 No 2"},
    {2, 2, "C -1 No 2"},
    {2, 3, "B -1 No 2"},
    {2, 4, "A -1 No 2"},
    {2, 5, "I -1 No 2"},
    {2, 6, "F -1 No 2"},
    {3, 1, "P121 No 3 unique axis b"},
    {3, 2, "P112 No 3 unique axis c"},
    {4, 1, "P1211 No 4 unique axis b"},
    {4, 2, "P1121 No 4 unique axis c"},
    {5, 1, "C121 No 5 unique axis b cell choice 1"},
    {5, 2, "A121 No 5 unique axis b cell choice 2"},
    {5, 3, "I121 No 5 unique axis b cell choice 3"},
    {6, 1, "P1m1 No 6 unique axis b"},
    {6, 2, "P11m No 6 unique axis c"},
    {7, 1, "P1c1 No 7 unique axis b cell choice 1"},
    {7, 2, "P1n1 No 7 unique axis b cell choice 2"},
    {7, 3, "P1a1 No 7 unique axis b cell choice 3"},
    {7, 4, "P11a No 7 unique axis c cell choice 1"},
    {7, 5, "P11n No 7 unique axis c cell choice 2"},
    {7, 6, "P11b No 7 unique axis c cell choice 3"},
    {8, 1, "C1m1 No 8 unique axis b cell choice 1"},
    {8, 2, "A1m1 No 8 unique axis b cell choice 2"},
    {8, 3, "I1m1 No 8 unique axis b cell choice 3"},
    {8, 4, "A11m No 8 unique axis c cell choice 1"},
    {8, 5, "B11m No 8 unique axis c cell choice 2"},
    {8, 6, "I11m No 8 unique axis c cell choice 3"},
    {9, 1, "C1c1 No 9 unique axis b cell choice 1"},
    {9, 2, "A1n1 No 9 unique axis b cell choice 2"},
    {9, 3, "I1a1 No 9 unique axis b cell choice 3"},
    {10, 1, "P2/m No 10 unique axis b"},
    {10, 2, "P2/m No 10 unique axis c"},
    {11, 1, "P21/m No 11 unique axis b"},
    {11, 2, "P1121/M No 11 unique axis c"},
    {12, 1, "C12/m1 No 12 unique axis b cell choice 1"},
    {12, 2, "A12/m1 No 12 unique axis b cell choice 2"},
    {12, 3, "I12/m1 No 12 unique axis b cell choice 3"},
    {12, 4, "A112/m No 12 unique axis c cell choice 1"},
    {12, 5, "B112/m No 12 unique axis c cell choice 2"},
    {12, 6, "I112/m No 12 unique axis c cell choice 3"},
    {13, 1, "P12/c1 No 13 unique axis b cell choice 1"},
    {13, 2, "P12/n1 No 13 unique axis b cell choice 2"},
    {13, 3, "P12/a1 No 13 unique axis b cell choice 3"},
    {13, 4, "P112/a No 13 unique axis c cell choice 1"},
    {13, 5, "P112/n No 13 unique axis c cell choice 2"},
    {13, 6, "P112/b No 13 unique axis c cell choice 3"},
    {14, 1, "P121/C1 No 14 unique axis b cell choice 1"},
    {14, 2, "P121/n1 No 14 unique axis b cell choice 2"},
    {14, 3, "P121/a1 No 14 unique axis b cell choice 3"},
    {14, 4, "P1121/a No 14 unique axis c cell choice 1"},
    {14, 5, "P1121/n No 14 unique axis c cell choice 2"},
    {14, 6, "P1121/b No 14 unique axis c cell choice 3"},
    {15, 1, "C12/c1 No 15 unique axis b cell choice 1, abc"},
    {15, 2, "A12/n1 No 15 unique axis b cell choice 2, abc"},
    {15, 3, "I12/a1 No 15 unique axis b cell choice 3, abc"},
    {15, 4, "A112/a No 15 unique axis c cell choice 1, abc"},
    {15, 5, "B112/n No 15 unique axis c cell choice 2, abc"},
    {15, 6, "I112/b No 15 unique axis c cell choice 3, abc"},
    {15, 9, "I12/c1 No 15 unique axis b cell choice 3, cba"},
    {29, 1, "PCA21 No 29 Setting Pca21"},
    {29, 2, "PCA21 No 29 Setting Pbc21"},
    {29, 3, "PCA21 No 29 Setting P21ab"},
    {29, 4, "PCA21 No 29 Setting P21ca"},
    {29, 5, "PCA21 No 29 Setting Pc21b"},
    {29, 6, "PCA21 No 29 Setting Pb21a"},
    {33, 1, "PNA21 No 33 Setting Pna21"},
    {33, 6, "PNA21 No 33 Setting Pn21a"},
    {36, 1, "CMC21 No 36 Setting Cmc21"},
    {36, 2, "CMC21 No 36 Setting Ccm21"},
    {36, 3, "CMC21 No 36 Setting A21ma"},
    {36, 4, "CMC21 No 36 Setting A21am"},
    {36, 5, "CMC21 No 36 Setting Bb21m"},
    {36, 6, "CMC21 No 36 Setting Bm21b"},
    {46, 1, "IMA2 No 46 Setting Ima2"},
    {46, 2, "IMA2 No 46 Setting Ibm2"},
    {46, 3, "IMA2 No 46 Setting I2mb"},
    {46, 4, "IMA2 No 46 Setting I2cm"},
    {46, 5, "IMA2 No 46 Setting Ic2m"},
    {46, 6, "IMA2 No 46 Setting Im2a"},
    {50, 1, "PBAN No 50 Origin choice 1, Setting Pban"},
    {50, 2, "PBAN No 50 Origin choice 2, Setting Pban"},
    {51, 1, "PMMA No 51 Setting Pmma"},
    {53, 1, "PMNA No 53 Setting Pmna"},
    {55, 1, "PBAM No 55 Setting Pbam"},
    {55, 3, "PMCB No 55 Setting Pmcb"},
    {56, 1, "PCCN No 56 Setting Pccn"},
    {56, 3, "PCCN No 56 Setting Pnaa"},
    {57, 1, "PBCM No 57 Setting Pbcm"},
    {57, 2, "PBCM No 57 Setting Pcam"},
    {57, 3, "PBCM No 57 Setting Pmca"},
    {57, 4, "PBCM No 57 Setting Pmab"},
    {57, 5, "PBCM No 57 Setting Pbma"},
    {57, 6, "PBCM No 57 Setting Pcmb"},
    {58, 1, "PNNM No 58 Setting Pnnm"},
    {58, 3, "PMNN No 58 Setting Pmnn"},
    {59, 1, "PBAN No 59 Origin choice 1, Setting Pmmn"},
    {59, 2, "PBAN No 59 Origin choice 2, Setting Pmmn"},
    {60, 1, "PBCN No 60 Setting Pbcn"},
    {60, 2, "PBCN No 60 Setting Pcan"},
    {60, 3, "PBCN No 60 Setting Pnca"},
    {60, 4, "PBCN No 60 Setting Pnab"},
    {60, 5, "PBCN No 60 Setting Pbna"},
    {60, 6, "PBCN No 60 Setting Pcnb"},
    {61, 1, "PBCA No 61 Setting Pbca"},
    {61, 2, "PBCA No 61 Setting Pcab"},
    {61, 3, "PBCA No 61 Setting Pbca"},
    {61, 4, "PBCA No 61 Setting Pcab"},
    {61, 5, "PBCA No 61 Setting Pbca"},
    {61, 6, "PBCA No 61 Setting Pcab"},
    {62, 1, "PNMA No 62 Setting Pnma"},
    {62, 2, "PNMA No 62 Setting Pmnb"},
    {62, 3, "PNMA No 62 Setting Pbnm"},
    {62, 4, "PNMA No 62 Setting Pcmn"},
    {62, 5, "PNMA No 62 Setting Pmcn"},
    {62, 6, "PNMA No 62 Setting Pnam"},
    {63, 1, "CMCM No 63 Setting Cmcm"},
    {63, 2, "CMCM No 63 Setting Ccmm"},
    {63, 3, "CMCM No 63 Setting Amma"},
    {63, 4, "CMCM No 63 Setting Amam"},
    {63, 5, "CMCM No 63 Setting Bbmm"},
    {63, 6, "CMCM No 63 Setting Bmmb"},
    {64, 1, "CMCA No 64 Setting Cmca"},
    {64, 2, "CMCA No 64 Setting Ccmb"},
    {64, 3, "CMCA No 64 Setting Abma"},
    {64, 4, "CMCA No 64 Setting Acam"},
    {64, 5, "CMCA No 64 Setting Bbcm"},
    {64, 6, "CMCA No 64 Setting Bmab"},
    {65, 1, "CMMM No 65 Setting Cmmm ban"},
    {65, 2, "CMMM No 65 Setting Cmmm ban"},
    {65, 3, "CMMM No 65 Setting Ammm ncb"},
    {65, 4, "CMMM No 65 Setting Ammm ncb"},
    {65, 5, "CMMM No 65 Setting Bmmm cna"},
    {65, 6, "CMMM No 65 Setting Bmmm cna"},
    {67, 1, "CMMA No 67 Setting Cmma"},
    {67, 2, "CMMA No 67 Setting Cmmb"},
    {67, 3, "CMMA No 67 Setting Abmm"},
    {67, 4, "CMMA No 67 Setting Acmm"},
    {67, 5, "CMMA No 67 Setting Bmcm"},
    {67, 6, "CMMA No 67 Setting Bmam"},
    {70, 1, "FDDDZ? No 70 Origin choice 1"},
    {70, 2, "FDDDZ No 70 Origin choice 2"},
    {85, 1, "P4/n No 85 Origin choice 1"},
    {85, 2, "P4/n No 85 Origin choice 2"},
    {88, 1, "I41/AS No 88 Origin choice 1"},
    {88, 2, "I41/AZ No 88 Origin choice 2"},
    {129, 1, "P4NMM No 129 origin choice 1, special positions involve 0.50"},
    {129, 2, "P4NMM No 129 origin choice 2, special positions involve 0.25"},
    {138, 1, "P42/NCMS No 138 origin choice 1, 4d is (1/4 1/4 3/4) etc"},
    {138, 2, "P42/NCMZ No 138 origin choice 2, 4d is (0 0 0) etc"},
    {141, 1, "I41/AMDS No 141 origin choice 1, 4a is (0 0 0) etc"},
    {141, 2, "I41/AMDZ No 141 origin choice 2, 4a is (0 3/4 1/8) etc"},
    {142, 1, "I41/acdS No 142 origin choice 1, 8a is (0 0 0) etc"},
    {142, 2, "I41/acdZ No 142 origin choice 2, 8a is (0 1/4 3/8) etc"},
    {146, 1, "R3-H No 146 Hexagonal axes"},
    {146, 2, "R3-R No 146 Rhombohedral axes"},
    {148, 1, "R3-H No 148 Hexagonal axes"},
    {148, 2, "R3-H No 148 Rhombohedral axes"},
    {160, 1, "R3M No 160 Hexagonal axes"},
    {160, 2, "R3M No 160 Rhombohedral axes"},
    {161, 1, "R3ch No 161 Hexagonal axes"},
    {161, 2, "R3cr No 161 Rhombohedral axes"},
    {166, 1, "R3-MH No 166 Hexagonal axes"},
    {166, 2, "R3-MH No 166 Rhombohedral axes"},
    {167, 1, "R3-CH No 167 Hexagonal axes"},
    {167, 2, "R3-CR No 167 Rhombohedral axes"},
    {203, 1, "FD3-Z No 203 Origin choice 1"},
    {203, 2, "FD3-Z No 203 Origin choice 2"},
    {224, 1, "Pn3-m No 224 Origin choice 1"},
    {224, 2, "Pn3-m No 224 Origin choice 2"},
    {227, 1, "Fd-3m  No 227 Origin choice 1"},
    {227, 2, "Fd3-mz No 227 Origin choice 2"},
};

bool in_range(int group) { return group >= 1 && group <= kGroups; }

// The name of a setting, or "not programmed" (padded) for any slot the table lacks.
std::string setting_name(const SgSettingTable& table, int group, int setting) {
  if (in_range(group) && setting >= 1 &&
      setting <= static_cast<int>(table.names[group].size())) {
    return table.names[group][setting - 1];
  }
  return fixed(kNotProgrammed, kNameLength);
}

void list_settings(std::ostream& out, const SgSettingTable& table, int group) {
  for (int k = 1; k <= table.nsettings[group]; ++k) {
    out << "  Setting" << fmt_i(k, 2) << ": " << fmt_a(setting_name(table, group, k), 65)
        << "\n";
  }
}

}  // namespace

SgSettingTable build_sg_setting_table() {
  SgSettingTable table;
  for (int g = 1; g <= kGroups; ++g) {
    table.programmed[g] = 0;
    table.nsettings[g] = 1;
    table.names[g].assign(kMaxSettings, fixed(kNotProgrammed, kNameLength));
  }
  for (int g : kProgrammedGroups) table.programmed[g] = 1;
  for (const SettingCount& c : kSettingCounts) table.nsettings[c.group] = c.count;
  for (const NamedSetting& n : kNames) {
    table.names[n.group][n.setting - 1] = fixed(n.name, kNameLength);
  }
  return table;
}

void list_programmed_groups(std::ostream& out, const SgSettingTable& table) {
  constexpr int kSlots = 20;  // 4-column slots of an 80-column line
  write_free(out, "Programmed space groups:");
  std::string buffer(80, ' ');
  int slot = 0;
  int count = 0;
  for (int g = 1; g <= kGroups; ++g) {
    if (table.programmed[g] != 1) continue;
    buffer.replace(static_cast<std::size_t>(4 * slot), 4, fmt_i(g, 3) + " ");
    ++slot;
    ++count;
    if (slot == kSlots) {
      write_free(out, buffer);
      buffer.assign(80, ' ');
      slot = 0;
    }
  }
  if (slot > 0) write_free(out, buffer);
  pr_int(out, "Number of programmed groups = ", count);
  write_free(out);
}

void getset(Console& con, const SgSettingTable& table, int group, int& setting,
            bool& error_flag) {
  // A number outside 1..230 has no entry in the table: it cannot be expanded either.
  if (!in_range(group) || table.programmed[group] != 1) {
    write_free(con.out, "This space group has not been programmed");
    write_free(con.out, "Ask Tolvane to program it!");
    throw ProgramStop{kExitError};
  }
  write_free(con.out, "This space group has been programmed");
  if (table.nsettings[group] <= 1) {
    setting = 1;
    return;
  }
  pr_int(con.out, "Number of settings for this space group = ", table.nsettings[group]);
  const std::string not_programmed = fixed(kNotProgrammed, kNameLength);
  for (;;) {
    list_settings(con.out, table, group);
    int choice = setting;
    get_int(con, choice, "the required setting", 0);
    // A number past the group's settings names no setting: refused like an unnamed one.
    const bool offered = choice >= 1 && choice <= table.nsettings[group];
    if (offered && setting_name(table, group, choice) != not_programmed) {
      setting = choice;
      return;
    }
    write_free(con.out);
    write_free(con.out, "** ERROR: Setting not programmed!");
    write_free(con.out);
    error_flag = true;
  }
}

void gettol(Console& con, float& dup_tolerance) {
  dup_tolerance = 1.5e-4f;  // fractional-coordinate units
  write_free(con.out);
  pr_par(con.out, "Distance tolerance for identifying duplicate positions =", dup_tolerance);
  get_param2(con, dup_tolerance, "new distance tolerance (CR for no change)", 1);
  write_free(con.out);
}

}  // namespace kz
