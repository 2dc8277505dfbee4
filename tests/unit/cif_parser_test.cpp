// The CIF parser on small files: values, statuses and messages, and where a run ends.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "Model/fixed_text.h"
#include "Model/run_stop.h"
#include "converter/cif_reader.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

// The atom-site loop shared by several cases: tags and two rows.
const char kAtomLoop[] =
    "loop_\n"
    "_atom_site_label\n"
    "_atom_site_symmetry_multiplicity\n"
    "_atom_site_Wyckoff_symbol\n"
    "_atom_site_fract_x\n"
    "_atom_site_fract_y\n"
    "_atom_site_fract_z\n"
    "_atom_site_B_iso_or_equiv\n"
    "_atom_site_occupancy\n"
    "Fe12 4 c 0.1(1) 0.25 0.3 0.5 0.5(1)\n"
    "O1 8 d 0.2 0.3 0.4 0.7 ?\n";

const char kAnisoTags[] =
    "loop_\n"
    "_atom_site_aniso_label\n"
    "_atom_site_aniso_U_11\n"
    "_atom_site_aniso_U_22\n"
    "_atom_site_aniso_U_33\n"
    "_atom_site_aniso_U_12\n"
    "_atom_site_aniso_U_13\n"
    "_atom_site_aniso_U_23\n";

std::string with_cell(const std::string& rest) {
  return "data_t\n_cell_length_a 5.4307(2)\n_cell_angle_gamma 120\n"
         "_symmetry_space_group_name_H-M 'P n m a'\n_symmetry_Int_Tables_number 62\n" +
         rest + "\n";
}

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

struct Outcome {
  ConverterRun run;
  CifReadResult result;
  std::string console;
};

Outcome read_text(const std::string& text, int print_level = 0, int capacity = kMaxUnique) {
  ScratchDir dir;
  dir.write("t.cif", text);
  ScriptedConsole con;
  Outcome o;
  o.result = readcif(con, dir.file("t.cif"), print_level, o.run, capacity);
  o.console = con.written();
  return o;
}

using Check = std::function<void(const Outcome&)>;

struct Case {
  const char* what;
  std::string text;
  int status;
  const char* message;  // without trailing blanks
  Check check;
};

void expect_basic_atoms(const Outcome& o) {
  EXPECT_FLOAT_EQ(o.run.cell.a, 5.4307f);
  EXPECT_FLOAT_EQ(o.run.cell.gamma, 120.0f);
  EXPECT_EQ(o.run.sg_number, 62);
  EXPECT_EQ(o.run.sg_symbol, fixed("P n m a", 20));
  ASSERT_EQ(o.run.unique_atoms.size(), 2u);
  const UniqueAtom& fe = o.run.unique_atoms[0];
  EXPECT_EQ(fe.element, "Fe");
  EXPECT_EQ(fe.serial, 12);
  EXPECT_EQ(fe.multiplicity, 4);
  EXPECT_EQ(fe.wyckoff, "4c  ");
  EXPECT_FLOAT_EQ(fe.x, 0.1f);
  EXPECT_FLOAT_EQ(fe.occupancy, 0.5f);
  EXPECT_FLOAT_EQ(fe.biso, 0.5f);
  const UniqueAtom& o1 = o.run.unique_atoms[1];
  EXPECT_EQ(o1.element, "O ");
  EXPECT_EQ(o1.serial, 1);
  EXPECT_EQ(o1.wyckoff, "8d  ");
  EXPECT_FLOAT_EQ(o1.occupancy, 1.0f);  // "?" leaves the value before reading
  EXPECT_FLOAT_EQ(o1.z, 0.4f);
  EXPECT_TRUE(o.result.isofound);
  EXPECT_FALSE(o.result.anisofound);
}

std::string one_row(const std::string& row) {
  return with_cell(
      "loop_\n_atom_site_label\n_atom_site_symmetry_multiplicity\n_atom_site_Wyckoff_symbol\n"
      "_atom_site_fract_x\n" + row);
}

std::string aniso(const std::string& rows) { return with_cell(std::string(kAtomLoop) + kAnisoTags + rows); }

const Case kCases[] = {
    {"two atoms, e.s.d.s cut, ? occupancy", with_cell(kAtomLoop), 0, "", expect_basic_atoms},
    {"CRLF records", crlf(with_cell(kAtomLoop)), 0, "", expect_basic_atoms},
    {"indented or upper-case cell tag",
     "_cell_length_b 2.0\n _cell_length_a 3.0\n_Cell_length_a 4.0\n_CELL_LENGTH_C 5.0\n", 0, "",
     [](const Outcome& o) {
       EXPECT_EQ(o.run.cell.a, 0.0f);
       EXPECT_EQ(o.run.cell.b, 2.0f);
       EXPECT_EQ(o.run.cell.c, 0.0f);
     }},
    {"later cell tag wins", "_cell_length_a 3.0\n_cell_length_a 4.5\n", 0, "",
     [](const Outcome& o) { EXPECT_EQ(o.run.cell.a, 4.5f); }},
    {"number tag after leading blanks", "  _symmetry_Int_Tables_number 62\n", 5,
     "Error reading space group number", nullptr},
    {"number tag in other case, number from column 28", "_SYMMETRY_INT_TABLES_NUMBER 14\n", 0, "",
     [](const Outcome& o) { EXPECT_EQ(o.run.sg_number, 14); }},
    {"unquoted symbol", "_symmetry_space_group_name_H-M P n m a\n", 6,
     "Error reading space group name", nullptr},
    {"double-quoted symbol cut to 20",
     "_symmetry_space_group_name_H-M \"P 1 2 3 4 5 6 7 8 9 10 11\"\n", 0, "",
     [](const Outcome& o) { EXPECT_EQ(o.run.sg_symbol, "P 1 2 3 4 5 6 7 8 9 "); }},
    {"label with a letter after its digits", one_row("O1a 4 c 0.5\n"), 7,
     "Error reading atom number", nullptr},
    {"label of an element only", one_row("Mg 4 c 0.5\n"), 7, "Error reading atom number", nullptr},
    {"multiplicity 4.0", one_row("O1 4.0 c 0.5\n"), 8, "Error reading atom data", nullptr},
    {"Wyckoff text 192ab", one_row("O1 192 ab 0.5\n"), 10, "Error with Wyckoff code", nullptr},
    {"row without its label word", "loop_\n_atom_site_fract_x\n_atom_site_label\n0.5\n", 7,
     "Error reading atom number", nullptr},
    {"row without its multiplicity word", one_row("O1\n"), 8, "Error reading atom data", nullptr},
    {"row without its coordinate word", one_row("O1 4 c\n"), 0, "",
     [](const Outcome& o) {
       ASSERT_EQ(o.run.unique_atoms.size(), 1u);
       EXPECT_EQ(o.run.unique_atoms[0].x, 0.0f);
       EXPECT_EQ(o.run.unique_atoms[0].wyckoff, "4c  ");
     }},
    {"unreadable coordinate keeps its value and the run goes on", one_row("O1 4 c abc\nFe2 4 c 0.5\n"),
     0, "Error in subroutine getrealfromstr, at string: abc",
     [](const Outcome& o) {
       ASSERT_EQ(o.run.unique_atoms.size(), 2u);
       EXPECT_EQ(o.run.unique_atoms[0].x, 0.0f);
       EXPECT_EQ(o.run.unique_atoms[1].x, 0.5f);
     }},
    {"blank and comment records after loop_ shift the columns",
     "loop_\n\n_atom_site_label\n# note\n_atom_site_fract_x\n9 Fe1 8 0.5\n", 0, "",
     [](const Outcome& o) {
       ASSERT_EQ(o.run.unique_atoms.size(), 1u);
       EXPECT_EQ(o.run.unique_atoms[0].element, "Fe");
       EXPECT_EQ(o.run.unique_atoms[0].x, 0.5f);
     }},
    {"text field inside the atom loop",
     one_row("O1 4 c 0.5\n;\nZr9 4 c 0.7\n;\nFe2 8 d 0.25\n"), 0, "",
     [](const Outcome& o) {
       ASSERT_EQ(o.run.unique_atoms.size(), 2u);
       EXPECT_EQ(o.run.unique_atoms[1].element, "Fe");
     }},
    {"a row of 24 words",
     [] {
       std::string t = "loop_\n_atom_site_label\n";
       for (int i = 2; i < 24; ++i) t += "_other_" + std::to_string(i) + "\n";
       t += "_atom_site_fract_x\nCa1";
       for (int i = 2; i < 24; ++i) t += " 1";
       return t + " 0.375\n";
     }(),
     0, "", [](const Outcome& o) {
       ASSERT_EQ(o.run.unique_atoms.size(), 1u);
       EXPECT_EQ(o.run.unique_atoms[0].x, 0.375f);
     }},
    {"two data blocks: the last block's cell and atoms",
     "data_1\n_cell_length_a 3.0\nloop_\n_atom_site_label\nNa1\nCl1\n"
     "data_2\n_cell_length_a 4.0\nloop_\n_atom_site_label\nK1\n",
     0, "", [](const Outcome& o) {
       EXPECT_EQ(o.run.cell.a, 4.0f);
       ASSERT_EQ(o.run.unique_atoms.size(), 1u);
       EXPECT_EQ(o.run.unique_atoms[0].element, "K ");
     }},
    {"atom tag without loop_", "_atom_site_label\nNa1\n_cell_length_a 3.0\n", 0, "",
     [](const Outcome& o) {
       EXPECT_TRUE(o.run.unique_atoms.empty());
       EXPECT_EQ(o.run.cell.a, 3.0f);
     }},
    {"empty file", "", 0, "", [](const Outcome& o) { EXPECT_TRUE(o.run.unique_atoms.empty()); }},
    {"aniso loop complete", aniso("Fe12 .01 .02 .03 .04 .05 .06\nO1 .1 .2 .3 0 0 0\n"), 0, "",
     [](const Outcome& o) {
       EXPECT_TRUE(o.result.anisofound);
       EXPECT_FLOAT_EQ(o.run.unique_atoms[0].u[5], 0.06f);
       EXPECT_FLOAT_EQ(o.run.unique_atoms[1].u[2], 0.3f);
     }},
    {"aniso loop missing one atom", aniso("O1 .1 .2 .3 0 0 0\n"), -1,
     "No thermal factors found for some atoms", [](const Outcome& o) {
       EXPECT_EQ(o.run.unique_atoms[0].u[0], 0.0f);
       EXPECT_FLOAT_EQ(o.run.unique_atoms[1].u[0], 0.1f);
       EXPECT_NE(o.console.find(" **WARNING** No thermal factors found for some atoms\n"
                                " Missing thermal factors set to zero\n"),
                 std::string::npos);
     }},
    {"aniso loop with extra rows",
     aniso("Fe12 .01 .02 .03 0 0 0\nO1 .1 .2 .3 0 0 0\nO2 .1 .2 .3 0 0 0\n"), -3,
     "More thermal factors than atoms", nullptr},
    {"aniso ? value with every atom present", aniso("Fe12 ? .02 .03 0 0 0\nO1 .1 .2 .3 0 0 0\n"),
     3, "Error in subroutine getrealfromstr, at string: ?", nullptr},
    {"aniso row without its last U words", aniso("Fe12 .01 .02 .03\nO1 .1 .2 .3 0 0 0\n"), 0, "",
     [](const Outcome& o) {
       EXPECT_FLOAT_EQ(o.run.unique_atoms[0].u[2], 0.03f);
       EXPECT_EQ(o.run.unique_atoms[0].u[3], 0.0f);
     }},
    {"aniso label without serial", aniso("Fe .01 .02 .03 0 0 0\n"), 9,
     "Error reading atom number in thermal factor data",
     [](const Outcome& o) {
       EXPECT_NE(o.console.find(" ic=101\n clab(3:)=   \n clab=Fe   \n"), std::string::npos);
     }},
    {"operators, plain and numbered with blanks",
     "loop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n'-x,1/2+y,-z'\n"
     "loop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n1 'x, y, z'\n2 x\n",
     0, "", [](const Outcome& o) {
       EXPECT_TRUE(o.result.symops_found);
       EXPECT_EQ(o.result.nsymops, 2);  // the last key record's loop counts
       ASSERT_EQ(o.result.symops.size(), 2u);
       EXPECT_EQ(o.result.symops[0][0], "X,   ");
       EXPECT_EQ(o.result.symops[0][1], "Y,   ");
       EXPECT_EQ(o.result.symops[0][2], "Z    ");
       EXPECT_EQ(o.result.symops[1][0], "     ");  // too few words: left blank
       EXPECT_NE(o.console.find(" Problem reading atom position operators\n"), std::string::npos);
     }},
    {"operators without blanks", "loop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n'-x,1/2+y,-z'\n", 0, "",
     [](const Outcome& o) {
       ASSERT_EQ(o.result.symops.size(), 2u);
       EXPECT_EQ(o.result.symops[1][0], "-X   ");
       EXPECT_EQ(o.result.symops[1][1], "1/2+Y");
       EXPECT_EQ(o.result.symops[1][2], "-Z   ");
     }},
};

TEST(CifParser, SmallFiles) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Outcome o = read_text(c.text);
    EXPECT_EQ(o.result.status, c.status);
    EXPECT_EQ(o.result.message.size(), 80u);
    if (c.status != 0 || c.message[0] != '\0') {
      EXPECT_EQ(trim_right(o.result.message), c.message);
    }
    if (c.check) c.check(o);
  }
}

TEST(CifParser, CapacitiesOfAtomsAnisoRowsAndOperators) {
  // Aniso rows beyond the atom capacity are counted (for the warning), not stored.
  const Outcome o = read_text(aniso("Fe12 0 0 0 0 0 0\nO1 .1 0 0 0 0 0\nO2 0 0 0 0 0 0\n"), 0, 2);
  EXPECT_EQ(o.result.status, -3);
  EXPECT_FLOAT_EQ(o.run.unique_atoms[1].u[0], 0.1f);

  std::string ops = "loop_\n_symmetry_equiv_pos_as_xyz\n";
  for (int i = 0; i < 200; ++i) ops += "'x,y,z'\n";
  const Outcome many = read_text(ops);
  EXPECT_EQ(many.result.nsymops, 200);
  EXPECT_EQ(many.result.symops.size(), static_cast<std::size_t>(kMaxSymops));

  // More atom-site rows than the table holds stop the run with a message.
  std::ostringstream out;
  try {
    read_text(one_row("O1 4 c 0.1\nO2 4 c 0.2\nO3 4 c 0.3\n"), 0, 2);
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.status, kExitError);
  }
}

TEST(CifParser, UnreadableCellValueIsRunTimeError) {
  EXPECT_THROW(read_text("_cell_length_a ?\n"), RunTimeError);
  EXPECT_THROW(read_text("_cell_length_a\n5.0\n"), RunTimeError);
}

TEST(CifParser, LastRecordExaminedOnlyAfterBlank) {
  // The key-record walk ends after the last but one record unless that one is blank.
  EXPECT_FALSE(read_text("loop_\n_atom_site_label\nNa1\n_atom_site_aniso_label\n").result.anisofound);
  EXPECT_TRUE(read_text("loop_\n_atom_site_label\nNa1\n\n_atom_site_aniso_label\n").result.anisofound);
  // Trailing blank records are walked to the end without reading past it.
  EXPECT_EQ(read_text("loop_\n_atom_site_label\nNa1\n\n\n").run.unique_atoms.size(), 1u);
}

}  // namespace
}  // namespace kz
