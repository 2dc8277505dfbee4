// Reading an ICSD .xref file and expanding its atoms (file option 1).
#pragma once
#include <istream>
#include <ostream>
#include <string>

#include "Model/console.h"
#include "converter/run_state.h"
#include "converter/space_group_registry.h"

namespace kz {

// Asks for the file's name, reads it, settles setting and tolerance and expands every
// atom into run.atom_list; the main program then goes on with its later steps.
void read_xref(Console& con, ConverterRun& run, const SgSettingTable& table);

// Reads a real from a word that may carry an e.s.d.: the text without trailing blanks
// is cut before its leftmost "(" or ")" and the rest read in free format. A text that
// gives no real is a run-time error; a null item leaves `value` unchanged.
void read_no_bracket(const std::string& text, float& value);

// One atom line of an .xref file.
struct XrefAtomLine {
  float x = 0.0f, y = 0.0f, z = 0.0f;  // fractional coordinates as read
  float occupancy = 1.0f;
  std::string site = "    ";           // 4 characters: multiplicity and Wyckoff letter
  std::string element = "  ";          // 2 characters
  int multiplicity = 0;
  int serial = 0;                      // 0 where the line gives none
};

// Reads the next record of `file` (the file `file_name`) as one atom line. Returns false
// (the end flag) when the record is missing or cannot be read as an atom; `atom` is then
// not to be used. The occupancy messages go to `out`; a line with an occupancy sets
// weighting_mode to 1. A line beyond the input files' limit stops the run (its message
// on `out`).
bool get_atom_new(std::istream& file, const std::string& file_name, std::ostream& out,
                  XrefAtomLine& atom, int& weighting_mode);

}  // namespace kz
