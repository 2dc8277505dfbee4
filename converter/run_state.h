// The converter's tables and run settings, owned by the main program for the whole run.
#pragma once
#include <string>
#include <vector>

namespace kz {

// Capacities of the converter's tables.
constexpr int kMaxUnique = 2500;  // atoms of the asymmetric unit
constexpr int kMaxAt = 2500;      // positions in the cell (max_at)
constexpr int kMaxTemp = 192;     // positions of one atom under expansion (max_temp)
constexpr int kLabelLength = 15;  // site label of an atom-list entry

// One atom of the asymmetric unit, as read.
struct UniqueAtom {
  float x = 0.0f, y = 0.0f, z = 0.0f;  // fractional coordinates
  std::string element = "  ";          // 2 characters, blank padded
  float occupancy = 1.0f;
  std::string wyckoff = "    ";        // 4 characters: multiplicity and Wyckoff letter
  int multiplicity = 0;                // below 1: the file gave none
  int serial = 0;                      // number after the element in the label (CIF only)
  int type = 0;                        // atom type; 0 when the element is not a type
  float biso = 0.0f;                   // isotropic B, A^2
  float u[6] = {0, 0, 0, 0, 0, 0};     // U11, U22, U33, U12, U13, U23, A^2
  float usq = 0.0f;                    // isotropic mean-square displacement, A^2
};

// One position in the cell.
struct AtomEntry {
  float x = 0.0f, y = 0.0f, z = 0.0f;            // fractional, in [0,1)
  int type = 0;
  std::string element = "  ";                    // 2 characters
  float weight = 1.0f;                           // occupancy of the generating atom
  std::string label = std::string(kLabelLength, ' ');  // site label of an atom's first position
};

// Cell edges (Angstrom) and angles (degrees).
struct Cell {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  float alpha = 0.0f, beta = 0.0f, gamma = 0.0f;
};

// The atom types found from the element ordering list.
struct AtomTypes {
  int ntypes = 0;
  std::vector<std::string> symbols;  // type t (1-based) is symbols[t-1], 2 characters
  float wmax = 0.0f;                 // largest weight in the atom list
  int ndw = 0;                       // decimals for weights in the structure file
};

// Everything the converter's main program owns for one run.
struct ConverterRun {
  // Input choice and last-input memory.
  int file_option = 2;        // 0 exit, 1 .xref, 2 CIF
  int cif_option = 0;         // 1 name from a collection code, 2 typed name
  int collection_code = 0;
  std::string base_name = "test";  // kept as typed; the name is its first base_len characters
  int base_len = 4;
  bool defaults_known = false;
  std::string last_input_name = "kadro.tmp";

  // Flags and modes.
  bool error_flag = false;
  int weighting_mode = 0;         // 1 once partial occupancy is met
  bool full_multiplicity = true;  // every unique atom has a multiplicity (CIF only)
  int nd = 1;                     // decimals of fractional coordinates
  int first_atom_done = 0;

  // Structure.
  Cell cell;
  int sg_number = 0;                        // 1..230, 0 = not given
  std::string sg_symbol = std::string(20, ' ');
  int setting = 1;
  float dup_tolerance = 0.0f;               // set by gettol
  std::vector<UniqueAtom> unique_atoms;     // nunique = size()
  std::vector<AtomEntry> atom_list;         // natoms = size()
  AtomTypes types;

  // Displacement data found by the CIF reader.
  bool isofound = false;
  bool anisofound = false;
};

}  // namespace kz
