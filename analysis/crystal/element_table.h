// Neutron data of the elements H..Cm (and deuterium), and the look-up by element symbol.
#pragma once
#include <string>

namespace kz {

// One row of the element table.
struct ElementRow {
  const char* symbol;  // 2 characters, a one-letter symbol followed by a blank
  int z;               // atomic number
  float mass;          // atomic mass, amu
  float b_coh;         // bound coherent scattering length, fm
  float sigma_scatt;   // total bound scattering cross section, barn
  float sigma_abs;     // absorption cross section, barn
};

constexpr int kElementRows = 97;
// The table, row 1 (H) first; row 2 is deuterium, then He..Cm by atomic number.
extern const ElementRow kElementTable[kElementRows];

// What a look-up found: the row's values in the precision of Real, or nothing.
template <class Real>
struct ElementData {
  bool found = false;
  int z = 0;                // atomic number
  Real mass = 0;            // atomic mass, amu
  Real b_coh = 0;           // bound coherent scattering length, fm
  Real sigma_scatt = 0;     // total bound scattering cross section, barn
  Real sigma_abs = 0;       // absorption cross section, barn
  std::string message;      // not found: "Unrecognised element symbol", 80 characters
};

// Looks up the first two characters of `symbol` (letter case ignored; a shorter text
// counts as padded with blanks). Not found: `found` false, every value 0 and the message.
ElementData<float> element_lookup(const std::string& symbol);
// The same with double-precision values, each the single-precision value widened exactly.
ElementData<double> element_lookup_dp(const std::string& symbol);

}  // namespace kz
