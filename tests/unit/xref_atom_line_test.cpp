// Tests of the .xref atom-line reader and of the e.s.d.-cutting real read.
#include <gtest/gtest.h>

#include <sstream>

#include "Model/run_stop.h"
#include "converter/xref_reader.h"

namespace kz {
namespace {

TEST(ReadNoBracket, CutsTheEsdAndReadsTheRest) {
  struct Case {
    const char* text;
    float want;
  } cases[] = {
      {"5.4307(2)  ", 5.4307f},  // e.s.d. in brackets
      {"5.4307)", 5.4307f},      // a closing bracket only
      {"90.   ", 90.0f},
      {"5.64, ", 5.64f},          // a word field keeps the comma after the word
      {"1.2(3)4(5)", 1.2f},       // cut at the leftmost bracket
  };
  for (const Case& c : cases) {
    float v = -1.0f;
    read_no_bracket(c.text, v);
    EXPECT_EQ(v, c.want) << c.text;
  }
}

TEST(ReadNoBracket, TextWithoutARealIsARunTimeError) {
  for (const char* text : {"abc", "", "   ", "(2)", "5.4x"}) {
    float v = 0.0f;
    EXPECT_THROW(read_no_bracket(text, v), RunTimeError) << '"' << text << '"';
  }
}

struct Read {
  bool ok;
  XrefAtomLine atom;
  int weighting_mode;
  std::string console;
};

Read read_line(const std::string& text, int weighting_mode = 0) {
  std::istringstream file(text);
  std::ostringstream out;
  Read r;
  r.weighting_mode = weighting_mode;
  r.ok = get_atom_new(file, "atoms.xref", out, r.atom, r.weighting_mode);
  r.console = out.str();
  return r;
}

// Atom lines that read: both layouts, the element/serial split, the occupancy rules,
// e.s.d.s on coordinates and the two ways of finding the multiplicity.
TEST(GetAtomNew, ReadsAtomLines) {
  struct Case {
    const char* line;
    const char* element;
    int serial;
    const char* site;
    float occupancy;
    float x, y, z;
    int multiplicity;
    int weighting_mode;  // after the line, starting from 0
    const char* console;
  } cases[] = {
      // The database's own layout, no occupancy ("-"): element and serial from word 1.
      {"Fe12 +3   8c   -     0.1    0.2    0.3", "Fe", 12, " 8c ", 1.0f, 0.1f, 0.2f, 0.3f,
       8, 0, ""},
      {"O2  -2    4a   -     0      0      0", "O ", 2, " 4a ", 1.0f, 0.0f, 0.0f, 0.0f, 4,
       0, ""},
      // A site word whose first three characters read as an integer stays the site text.
      {"O2  -2    4    -     0      0      0", "O ", 2, "4   ", 1.0f, 0.0f, 0.0f, 0.0f,
       4, 0, ""},
      // An occupancy of 0.5: the message, foccup, ndeco and the atom line.
      {"Na1 +1    4a   0.5    0      0      0", "Na", 1, " 4a ", 0.5f, 0.0f, 0.0f, 0.0f,
       4, 1,
       " ICSD: An atom with partial occupancy may have been found.\n"
       " foccup =  0.5000000    \n"
       " ndeco = 1\n"
       " Atom is : Na 1 4a   with occupancy 0.5\n"},
      // 1.0 written out also counts as an occupancy.
      {"Na1 +1    4a   1.0    0      0      0", "Na", 1, " 4a ", 1.0f, 0.0f, 0.0f, 0.0f,
       4, 1,
       " ICSD: An atom with partial occupancy may have been found.\n"
       " foccup =   1.000000    \n"
       " ndeco = 1\n"
       " Atom is : Na 1 4a   with occupancy 1.0\n"},
      // e.s.d.s on the coordinates are cut off.
      {"Cl1 -1    4b   -      0.5(1) 0.25(12) 0.5", "Cl", 1, " 4b ", 1.0f, 0.5f, 0.25f,
       0.5f, 4, 0, ""},
      // Commas and TABs separate words too.
      {"Cl1,-1,   4b,  -,\t0.5,0.5,0.5", "Cl", 1, " 4b ", 1.0f, 0.5f, 0.5f, 0.5f, 4, 0, ""},
      // The MDF layout: no serial number, site from columns 11-13, occupancy from 21 on.
      {"Na   1    4a        1.0    0.0    0.0    0.0", "Na", 0, " 4a ", 1.0f, 0.0f, 0.0f,
       0.0f, 4, 0, ""},
      {"Cl   1    4b        0.25   0.5    0.5    0.5", "Cl", 0, " 4b ", 0.25f, 0.5f, 0.5f,
       0.5f, 4, 1,
       " MDF: An atom with partial occupancy may have been found.\n"
       " Atom is : Cl 4b   with occupancy 0.25\n"},
      // Two-digit multiplicity in columns 10 and 11.
      {"Si  1    24d        1.0    0.125  0.0    0.25", "Si", 0, "24d ", 1.0f, 0.125f,
       0.0f, 0.25f, 24, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Read r = read_line(std::string(c.line) + "\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.atom.element, c.element);
    EXPECT_EQ(r.atom.serial, c.serial);
    EXPECT_EQ(r.atom.site, c.site);
    EXPECT_EQ(r.atom.occupancy, c.occupancy);
    EXPECT_EQ(r.atom.x, c.x);
    EXPECT_EQ(r.atom.y, c.y);
    EXPECT_EQ(r.atom.z, c.z);
    EXPECT_EQ(r.atom.multiplicity, c.multiplicity);
    EXPECT_EQ(r.weighting_mode, c.weighting_mode);
    EXPECT_EQ(r.console, c.console);
  }
}

// Lines that end the atom list; what was printed before the line failed stays printed.
TEST(GetAtomNew, LinesThatAreNotAtomsEndTheList) {
  struct Case {
    const char* text;
    const char* console;
  } cases[] = {
      {"", ""},                          // end of the file
      {"\n", ""},                        // blank line
      {"   \t  \n", ""},
      {"Na1 +1    4a   -     0      0\n", ""},  // a word short: never read past the record
      {"Remarks on the structure: refined in the cubic setting\n", ""},
      {"Isotropic displacement parameters follow for each of the atoms\n", ""},
      // An occupancy with an e.s.d. does not read: the message has come already.
      {"Na1 +1    4a   0.5(1) 0      0      0\n",
       " ICSD: An atom with partial occupancy may have been found.\n"},
      {"Na1 +1    4a   -     x      0      0\n", ""},
      // The site gives no multiplicity either way.
      {"Na1 +1    ab   -     0      0      0\n", ""},
      // MDF layout whose columns 21 on begin with text.
      {"Na   1    4a        abc    0.0    0.0    0.0\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Read r = read_line(c.text, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.weighting_mode, 0);
    EXPECT_EQ(r.console, c.console);
  }
}

// The MDF layout leaves the weighting mode as it was; an earlier line's 1 stays.
TEST(GetAtomNew, WeightingModeIsNeverCleared) {
  Read r = read_line("Na   1    4a        1.0    0.0    0.0    0.0\n", 1);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.weighting_mode, 1);
  EXPECT_EQ(r.console, "");
}

// Records are 80 characters: what stands beyond column 80 is not seen, and a line
// from a file with CR LF line ends reads like the same line without the CR.
TEST(GetAtomNew, RecordsAreEightyColumns) {
  std::string line = "Na1 +1    4a   -     0.1    0.2    0.3";
  Read crlf = read_line(line + "\r\n");
  ASSERT_TRUE(crlf.ok);
  EXPECT_EQ(crlf.atom.z, 0.3f);

  // z runs over column 80: only its first digits are read.
  std::string longer = line.substr(0, 35) + std::string(41, ' ') + "0.123456";
  ASSERT_EQ(longer.size(), 84u);
  Read cut = read_line(longer + "\n");
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(cut.atom.z, 0.12f);
}

// Successive calls read successive records; the list ends at the first non-atom.
TEST(GetAtomNew, ReadsOneRecordPerCall) {
  std::istringstream file(
      "Na1 +1    4a   -     0      0      0\n"
      "Cl1 -1    4b   -     0.5    0.5    0.5\n"
      "\n"
      "K1  +1    4a   -     0      0      0\n");
  std::ostringstream out;
  XrefAtomLine atom;
  int mode = 0;
  ASSERT_TRUE(get_atom_new(file, "atoms.xref", out, atom, mode));
  EXPECT_EQ(atom.element, "Na");
  ASSERT_TRUE(get_atom_new(file, "atoms.xref", out, atom, mode));
  EXPECT_EQ(atom.element, "Cl");
  EXPECT_FALSE(get_atom_new(file, "atoms.xref", out, atom, mode));
}

}  // namespace
}  // namespace kz
