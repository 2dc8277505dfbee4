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

// Looks up the first two characters of `symbol` (letter case ignored). Found: error 0
// and the row's values. Not found: error 1, `message` = "Unrecognised element symbol"
// padded to 80 characters, the other outputs unchanged.
void element_lookup(const std::string& symbol, int& z, float& mass, float& b_coh,
                    float& sigma_scatt, float& sigma_abs, std::string& message, int& error);
// The same with double-precision results, each the single-precision value widened exactly.
void element_lookup_dp(const std::string& symbol, int& z, double& mass, double& b_coh,
                       double& sigma_scatt, double& sigma_abs, std::string& message, int& error);

}  // namespace kz
