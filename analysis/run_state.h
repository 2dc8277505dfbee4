// The analysis program's tables and run settings, owned by its main routine for the whole run.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "analysis/capacities.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/rdf/rdf_result.h"
#include "analysis/run_names.h"
#include "analysis/geometry/distance_state.h"
#include "analysis/geometry/neighbour_state.h"
#include "analysis/crystal/vec3.h"
#include "analysis/search/search_method.h"

namespace kz {

// One atom of the unit cell, in the order of the structure file.
struct CellAtom {
  int type = 0;          // 1..ntypes
  Vec3 cart{0, 0, 0};    // Cartesian position, Angstrom
  Vec3 frac{0, 0, 0};    // fractional position along A, B, C (crystal only)
  float weight = 1.0f;   // meaningful only when the weighting mode is not 0
  int unique = 1;        // 1 for an atom of the asymmetric unit
  int multiplicity = 1;  // atoms in the run from this atom's unique atom to the next
};

// One atom type with its element data, counts and normalisation.
struct AtomType {
  std::string symbol = "  ";  // 2 characters, blank padded
  int z = 0;                  // atomic number
  float mass = 0.0f;          // atomic mass, amu
  float b = 0.0f;             // coherent scattering length of the element, fm
  float sigma_scatt = 0.0f;   // total scattering cross section, barn
  float sigma_abs = 0.0f;     // absorption cross section, barn
  int count = 0;              // atoms of this type in the cell
  float weighted_count = 0.0f;
  float fraction = 0.0f;           // count / natoms
  float weighted_fraction = 0.0f;  // weighted count / sum of weights
};

// The unit cell: edges, angles, vectors and the derived geometry.
struct UnitCell {
  float a = 0.0f, b = 0.0f, c = 0.0f;              // edges, Angstrom
  float alpha = 0.0f, beta = 0.0f, gamma = 0.0f;   // angles, degrees
  std::array<float, 3> cosines{0, 0, 0};           // cos alpha, beta, gamma
  std::array<float, 3> sines{0, 0, 0};             // sin alpha, beta, gamma
  std::array<Vec3, 3> vectors{};                   // A, B, C (Cartesian, Angstrom)
  float delta = 0.0f;
  float sqrt_delta = 0.0f;
  float volume = 0.0f;                             // (A x B) . C, cubic Angstrom
  float number_density = 0.0f;                     // atoms per cubic Angstrom
  float weighted_number_density = 0.0f;
  float d100 = 0.0f, d010 = 0.0f, d001 = 0.0f;     // interplanar spacings, Angstrom
  std::array<Vec3, 4> diagonals{};                 // A+B+C, -A+B+C, A-B+C, A+B-C
  std::array<float, 4> diagonal_lengths{0, 0, 0, 0};
  float dmin = 0.0f;  // smallest of d100, d010, d001: maximum reliable r per layer
  float dmax = 0.0f;  // longest body diagonal
};

// Everything the analysis program's main routine owns for one run.
struct ZarnRun {
  RunNames names;

  // Header values of the structure file.
  std::string title = std::string(70, ' ');  // first record, 70 characters
  int cell_mode = 0;        // 0 molecule, 1 three cell vectors, 2 lattice parameters
  int coord_mode = 0;       // 1 Cartesian, 2 fractional
  int natoms = 0;           // atoms in the cell
  int ntypes = 0;           // atom types
  float scale = 1.0f;       // scale factor of all distances
  int weighting_mode = 0;   // 0 off
  bool symbols_known = false;

  // The cell and its atoms.
  UnitCell cell;
  std::vector<CellAtom> cell_atoms;   // atom i is cell_atoms[i-1]
  std::vector<AtomType> atom_types;   // type t is atom_types[t-1]
  int unique_count = 0;               // atoms of the asymmetric unit found
  float weight_sum = 0.0f;            // sum of the weights (weighting mode not 0)
  float average_atomic_weight = 0.0f;
  float weighted_average_atomic_weight = 0.0f;
  bool singular_reported = false;     // the singular-matrix pause has been shown

  // The model and what is computed from it.
  ModelAtoms model;
  RdfResult rdf;

  // State of the analyses.
  DistanceState distance;
  NeighbourLists neighbours;

  // How the histograms, the distance passes and the neighbour lists search their pairs: the
  // program searches the grid, on the threads ZARN_THREADS names.
  PairSearch search;

  bool is_crystal() const { return cell_mode != 0; }
  AtomType& type(int t) { return atom_types[static_cast<std::size_t>(t - 1)]; }
  const AtomType& type(int t) const { return atom_types[static_cast<std::size_t>(t - 1)]; }
};

}  // namespace kz
