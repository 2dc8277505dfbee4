// The warning given when an atom's number of positions differs from its multiplicity.
#pragma once
#include <ostream>
#include <string>

namespace kz {

// Sets error_flag and writes the warning block (ending with the column-1 coordinates line).
void multiplicity_warning(std::ostream& out, bool& error_flag, int expected, int npos,
                          const std::string& element, int serial, const std::string& wyckoff,
                          float x, float y, float z, int nd);
// The atom line alone: " Atom is : " element, serial in its own width, 1X, site text (A4).
void multiplicity_atom_line(std::ostream& out, const std::string& element, int serial,
                            const std::string& wyckoff);

}  // namespace kz
