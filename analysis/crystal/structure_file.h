// What the structure file says, as the reader returns it: data only, read-only to later steps.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "analysis/crystal/vec3.h"

namespace kz {

// One atom of the unit cell (cell_atoms), in the order of the structure file.
struct CellAtom {
  int type = 0;              // as given; 1..ntypes once the cell summary has accepted the file
  Vec3 position{0, 0, 0};    // as given, unscaled: Cartesian (coordinate mode 1, Angstrom)
                             // or fractional along A, B, C (mode 2)
  float weight = 1.0f;       // read only when the file's weighting mode is not 0
  int unique = 1;            // 1 for an atom of the asymmetric unit
  int multiplicity = 1;      // atoms in the run from this atom's unique atom to the next
};

// One atom type (atom_types) with the element data of its symbol; 0 where the symbol is not
// known.
struct AtomType {
  std::string symbol = "  ";  // 2 characters, blank padded
  int z = 0;                  // atomic number
  float mass = 0.0f;          // atomic mass, amu
  float b = 0.0f;             // coherent scattering length of the element, fm
  float sigma_scatt = 0.0f;   // total scattering cross section, barn
  float sigma_abs = 0.0f;     // absorption cross section, barn
};

// The cell block as given, unscaled: the edges and angles (cell mode 2) or the three
// translation vectors (mode 1).
struct GivenCell {
  float a = 0.0f, b = 0.0f, c = 0.0f;             // edges, Angstrom
  float alpha = 0.0f, beta = 0.0f, gamma = 0.0f;  // angles, degrees
  std::array<Vec3, 3> vectors{};                  // A, B, C (Cartesian, Angstrom)
};

struct StructureFile {
  std::string title = std::string(70, ' ');  // first record, 70 characters
  int cell_mode = 0;       // 0 molecule, 1 three cell vectors, 2 lattice parameters
  int coord_mode = 0;      // 1 Cartesian, 2 fractional
  // The counts record's number of atom types, as given: the cell summary checks it against
  // the types of the atoms and names it where they differ (it may be negative there).
  int declared_types = 0;
  float scale = 1.0f;      // scale factor of all distances
  int weighting_mode = 0;  // as given, 0 off (the cell summary may switch weighting off)
  bool symbols_known = false;  // the file gave every type's element symbol

  GivenCell cell;
  std::vector<CellAtom> cell_atoms;  // atom i is cell_atoms[i-1]
  std::vector<AtomType> atom_types;  // type t is atom_types[t-1]; max(declared_types, 0) of them
  int unique_count = 0;              // atoms of the asymmetric unit found (crystal only)

  bool is_crystal() const { return cell_mode != 0; }
  int natoms() const { return static_cast<int>(cell_atoms.size()); }
  int ntypes() const { return static_cast<int>(atom_types.size()); }
  const CellAtom& atom(int i) const { return cell_atoms[static_cast<std::size_t>(i - 1)]; }
  const AtomType& type(int t) const { return atom_types[static_cast<std::size_t>(t - 1)]; }
};

}  // namespace kz
