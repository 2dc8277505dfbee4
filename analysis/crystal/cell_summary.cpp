// The cell summary: counts, fractions, geometry, volume, densities, re-boxing and spacings.
#include "analysis/crystal/cell_summary.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "Model/degree_trig.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/run_stop.h"
#include "analysis/capacities.h"
#include "analysis/crystal/linear_algebra.h"
#include "analysis/crystal/rebox.h"
#include "analysis/dialogue/dialogue.h"

namespace kz {
namespace {

// A degenerate cell (a zero edge, parallel vectors, a flat cell) divides by zero here;
// IEEE arithmetic makes that an infinity or NaN, which the reports print as such.
static_assert(std::numeric_limits<float>::is_iec559, "IEEE single precision is assumed");

constexpr float kAmuPerCubicAngstrom = 1.6605388f;  // g/cm^3 for 1 amu per cubic Angstrom
constexpr float kParallelCosine = 0.9999f;  // largest |cos| of a cell angle without the warning

const char* const kAngleLabels[3] = {"alpha =", "beta  =", "gamma ="};

// The cell as given and the positions in the form the file gave them, before scaling.
void take_as_given(const StructureFile& file, DerivedCell& derived) {
  UnitCell& cell = derived.unit_cell;
  const GivenCell& given = file.cell;
  cell.a = given.a, cell.b = given.b, cell.c = given.c;
  cell.alpha = given.alpha, cell.beta = given.beta, cell.gamma = given.gamma;
  cell.vectors = given.vectors;
  derived.positions.assign(file.cell_atoms.size(), AtomPosition{});
  for (std::size_t i = 0; i < file.cell_atoms.size(); ++i) {
    Vec3& position = file.coord_mode == 1 ? derived.positions[i].cart : derived.positions[i].frac;
    position = file.cell_atoms[i].position;
  }
}

// Multiplies every distance the file gave (the cell's edges or vectors, Cartesian
// positions) by the scale factor; angles and fractional coordinates are left alone.
void scale_distances(Console& con, const StructureFile& file, DerivedCell& derived) {
  con.out << " All distances will be scaled by a factor " << fmt_g(file.scale, 13, 6) << "\n";
  UnitCell& cell = derived.unit_cell;
  float* edges[3] = {&cell.a, &cell.b, &cell.c};
  for (int k = 0; k < 3; ++k) {
    if (file.cell_mode == 2) *edges[k] = *edges[k] * file.scale;
    if (file.cell_mode == 1)
      for (Vec3& v : cell.vectors) v[k] = v[k] * file.scale;
    if (file.coord_mode == 1)
      for (AtomPosition& p : derived.positions) p.cart[k] = p.cart[k] * file.scale;
  }
}

// An atom whose type has no place in 1..ntypes stops the run even where the number of
// types found matches ntypes (types 1 and 3 of two, or a type 0 beside all the others):
// its type would index the tables of the types out of range.
void stop_at_type_out_of_range(Console& con, const StructureFile& file) {
  for (std::size_t i = 0; i < file.cell_atoms.size(); ++i) {
    const int type = file.cell_atoms[i].type;
    if (type >= 1 && type <= file.declared_types) continue;
    std::string line = " ** ERROR : atom " + fmt_i0(static_cast<long long>(i) + 1) +
                       " has type " + fmt_i0(type) + ", outside the types 1 to " +
                       fmt_i0(file.declared_types) + " (ntypes)";
    if (type == 0) line += ": its element was missing from the converter's ordering list";
    con.out << line << "\n";
    throw ProgramStop{kExitError};
  }
}

// Counts the atoms of each type, weighted and not, and their fractions; a file whose
// types do not match ntypes stops the run.
void report_counts(Console& con, const StructureFile& file, DerivedCell& derived) {
  con.out << " Number of atoms in cell =" << fmt_i_fit(file.natoms(), 5) << "\n";
  derived.weighting_mode = file.weighting_mode;
  if (file.weighting_mode != 0) {
    derived.weight_sum = 0.0f;
    for (const CellAtom& atom : file.cell_atoms) derived.weight_sum += atom.weight;
    con.out << " Weighted number of atoms in cell =" << fmt_g(derived.weight_sum, 14, 7) << "\n";
    // Weighted fractions and densities divide by this sum.
    if (!(derived.weight_sum > 0.0f && std::isfinite(derived.weight_sum))) {
      write_free(con.out, "**WARNING** Sum of weights not a positive number : weighting mode 0 assumed");
      derived.weighting_mode = 0;
    }
  }

  // Atoms of every type 1 to 12 are counted, also of the types above ntypes, which have
  // no row in the table of the types; a type outside 1 to 12 is counted nowhere.
  std::array<int, kMaxTypes + 1> counts{};  // counts[t] for t = 1..12
  bool out_of_range = false;
  derived.type_counts.assign(file.atom_types.size(), TypeCount{});
  for (std::size_t i = 0; i < file.cell_atoms.size(); ++i) {
    const CellAtom& atom = file.cell_atoms[i];
    if (atom.type >= 1 && atom.type <= kMaxTypes) ++counts[static_cast<std::size_t>(atom.type)];
    if (atom.type > file.declared_types || atom.type <= 0) {
      con.out << " Problem with given type (" << fmt_i_fit(atom.type, 4) << ") of atom"
              << fmt_i_fit(static_cast<long long>(i) + 1, 4) << "\n";
      out_of_range = true;
      continue;
    }
    TypeCount& type = derived.type_counts[static_cast<std::size_t>(atom.type - 1)];
    type.count += 1;
    type.weighted_count += atom.weight;
  }

  int found = 0;
  for (int t = 1; t <= kMaxTypes; ++t) found += counts[static_cast<std::size_t>(t)] > 0 ? 1 : 0;
  if (found != file.declared_types) {
    write_free(con.out, "** Given number of atom types is inconsistent **");
    write_free(con.out, "** with number of atom types found            **");
    con.out << " Given number of types =" << fmt_i(file.declared_types, 4)
            << ", found number of types =" << fmt_i(found, 4) << "\n";
    throw ProgramStop{kExitError};
  }
  if (out_of_range) stop_at_type_out_of_range(con, file);

  con.out << " Number of atom types =" << fmt_i(file.ntypes(), 3) << "\n";
  for (int t = 1; t <= file.ntypes(); ++t) {
    TypeCount& type = derived.type_counts[static_cast<std::size_t>(t - 1)];
    type.fraction = static_cast<float>(type.count) / static_cast<float>(file.natoms());
    con.out << " There are" << fmt_i_fit(type.count, 4) << " atoms of type" << fmt_i(t, 3)
            << " (atomic fraction=" << fmt_f(type.fraction, 8, 6) << ")\n";
  }
  if (!derived.weighted()) return;
  for (int t = 1; t <= file.ntypes(); ++t) {
    TypeCount& type = derived.type_counts[static_cast<std::size_t>(t - 1)];
    type.weighted_fraction = type.weighted_count / derived.weight_sum;
    con.out << " With weighting there are " << fmt_f(type.weighted_count, 8, 4)
            << " atoms of type" << fmt_i(t, 3) << " (atomic fraction="
            << fmt_f(type.weighted_fraction, 8, 6) << ")\n";
  }
}

// The cell's edge lengths, angles, their cosines and sines, Delta and the cell vectors.
void cell_geometry(Console& con, int cell_mode, UnitCell& cell) {
  const Vec3& va = cell.vectors[0];
  const Vec3& vb = cell.vectors[1];
  const Vec3& vc = cell.vectors[2];
  if (cell_mode == 1) {
    cell.a = std::sqrt(dot3(va, va));
    cell.b = std::sqrt(dot3(vb, vb));
    cell.c = std::sqrt(dot3(vc, vc));
  }
  const float edges[3] = {cell.a, cell.b, cell.c};
  for (int k = 0; k < 3; ++k)
    con.out << " Length of translation vector" << fmt_i(k + 1, 2) << " ="
            << fmt_g(edges[k], 13, 6) << "\n";

  float* angles[3] = {&cell.alpha, &cell.beta, &cell.gamma};
  if (cell_mode == 1) {
    cell.cosines[0] = dot3(vb, vc) / (cell.b * cell.c);
    cell.cosines[1] = dot3(vc, va) / (cell.c * cell.a);
    cell.cosines[2] = dot3(va, vb) / (cell.a * cell.b);
    for (int k = 0; k < 3; ++k) *angles[k] = acos_deg(cell.cosines[k]);
  } else {
    for (int k = 0; k < 3; ++k) cell.cosines[k] = cos_deg(*angles[k]);
  }
  for (int k = 0; k < 3; ++k) cell.sines[k] = sin_deg(*angles[k]);
  // The angle k lies between the two other vectors: alpha between 2 and 3, and so on.
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(cell.cosines[k]) > kParallelCosine)
      con.out << " Translation vectors" << fmt_i((k + 1) % 3 + 1, 2) << " and"
              << fmt_i((k + 2) % 3 + 1, 2) << " are parallel\n";
  }
  con.out << " ";
  for (int k = 0; k < 3; ++k) con.out << fmt_a(kAngleLabels[k], 7) << fmt_g(*angles[k], 13, 6);
  con.out << "\n";

  const float ca = cell.cosines[0], cb = cell.cosines[1], cg = cell.cosines[2];
  cell.delta = 1.0f + 2.0f * ca * cb * cg - ca * ca - cb * cb - cg * cg;
  cell.sqrt_delta = std::sqrt(cell.delta);
  write_free(con.out, "Delta = ", cell.delta);

  if (cell_mode == 2) {
    const float sg = cell.sines[2];
    cell.vectors[0] = {cell.a, 0.0f, 0.0f};
    cell.vectors[1] = {cell.b * cg, cell.b * sg, 0.0f};
    cell.vectors[2] = {cell.c * cb, cell.c * (ca - cb * cg) / sg, cell.c * cell.sqrt_delta / sg};
  }
}

// The average atomic weights, the cell volume and the number and mass densities.
void report_densities(Console& con, const StructureFile& file, DerivedCell& derived) {
  UnitCell& cell = derived.unit_cell;
  const bool weighted = derived.weighted();
  derived.average_atomic_weight = 0.0f;
  derived.weighted_average_atomic_weight = 0.0f;
  if (file.symbols_known) {
    for (int t = 1; t <= file.ntypes(); ++t) {
      derived.average_atomic_weight += file.type(t).mass * derived.type(t).fraction;
      derived.weighted_average_atomic_weight +=
          file.type(t).mass * derived.type(t).weighted_fraction;
    }
    con.out << " Average atomic weight = " << fmt_f(derived.average_atomic_weight, 10, 6)
            << " amu\n";
    if (weighted)
      con.out << " Weighted average atomic weight = "
              << fmt_f(derived.weighted_average_atomic_weight, 10, 6) << " amu\n";
  }

  Vec3 axb{0.0f, 0.0f, 0.0f};
  cross3(cell.vectors[0], cell.vectors[1], axb);
  cell.volume = dot3(axb, cell.vectors[2]);
  con.out << " Cell volume = " << fmt_g(cell.volume, 13, 6) << " cubic Angstroms\n";
  cell.number_density = static_cast<float>(file.natoms()) / cell.volume;
  con.out << " Number density =" << fmt_f(cell.number_density, 13, 8)
          << " atoms per cubic Angstrom\n";
  const float mass_density =
      derived.average_atomic_weight * kAmuPerCubicAngstrom * cell.number_density;
  con.out << " Mass density = " << fmt_f(mass_density, 9, 6) << " grams per cubic centimetre\n";
  if (!weighted) return;
  cell.weighted_number_density = derived.weight_sum / cell.volume;
  con.out << " Weighted number density =" << fmt_f(cell.weighted_number_density, 13, 8)
          << " atoms per cubic Angstrom\n";
  const float weighted_mass_density =
      kAmuPerCubicAngstrom * derived.weighted_average_atomic_weight * cell.weighted_number_density;
  con.out << " Weighted mass density = " << fmt_f(weighted_mass_density, 9, 6)
          << " grams per cubic centimetre\n";
}

bool outside_cell(const Vec3& frac) {
  for (float x : frac)
    if (x < 0.0f || x > 1.0f) return true;
  return false;
}

// Gives each atom the form of its position that the file did not give (fractional from
// Cartesian through the cell vectors, or the reverse), counts the atoms outside the
// cell and, on request, brings them back into it.
void complete_positions(Console& con, int coord_mode, DerivedCell& derived,
                        bool& singular_reported) {
  const UnitCell& cell = derived.unit_cell;
  Mat3 m{};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) m[static_cast<std::size_t>(j * 3 + i)] = cell.vectors[j][i];
  int outside = 0;
  for (AtomPosition& atom : derived.positions) {
    if (coord_mode == 1) {
      solve3(con, m, atom.cart, atom.frac, singular_reported);
    } else {
      for (int k = 0; k < 3; ++k)
        atom.cart[k] = atom.frac[0] * cell.vectors[0][k] + atom.frac[1] * cell.vectors[1][k] +
                       atom.frac[2] * cell.vectors[2][k];
    }
    if (outside_cell(atom.frac)) ++outside;
  }
  con.out << " Number of atoms outside cell was" << fmt_i_fit(outside, 6) << "\n";

  if (outside == 0) {
    write_free(con.out, "All atoms are inside the cell");
    con.out << " Give CR to continue > ";
    std::string line;
    int n = 0;
    read_reply(con, line, n, 0);  // whatever it holds
    return;
  }
  int answer = 0;
  do {
    con.out << " Give 1 to re-box the atoms or 2 otherwise > ";
    answer = 0;
    read_console_int(con, answer);
  } while (answer != 1 && answer != 2);
  if (answer == 2) return;
  for (AtomPosition& atom : derived.positions)
    for (int k = 0; k < 3; ++k) rebox_coordinate(atom.frac[k], atom.cart, cell.vectors[k]);
}

// The interplanar spacings d100, d010, d001 and the body diagonals, and the model's
// distance limits taken from them.
void spacings_and_diagonals(Console& con, UnitCell& cell) {
  for (int k = 0; k < 3; ++k) {
    const float* angle = k == 0 ? &cell.alpha : k == 1 ? &cell.beta : &cell.gamma;
    cell.sines[k] = sin_deg(*angle);
  }
  cell.d100 = cell.a * cell.sqrt_delta / cell.sines[0];
  cell.d010 = cell.b * cell.sqrt_delta / cell.sines[1];
  cell.d001 = cell.c * cell.sqrt_delta / cell.sines[2];
  write_free(con.out, "d100 = ", cell.d100);
  write_free(con.out, "d010 = ", cell.d010);
  write_free(con.out, "d001 = ", cell.d001);
  cell.dmin = cell.d100;
  if (cell.d010 < cell.dmin) cell.dmin = cell.d010;
  if (cell.d001 < cell.dmin) cell.dmin = cell.d001;

  const Vec3& va = cell.vectors[0];
  const Vec3& vb = cell.vectors[1];
  const Vec3& vc = cell.vectors[2];
  for (int k = 0; k < 3; ++k) {
    cell.diagonals[0][k] = va[k] + vb[k] + vc[k];
    cell.diagonals[1][k] = -va[k] + vb[k] + vc[k];
    cell.diagonals[2][k] = va[k] - vb[k] + vc[k];
    cell.diagonals[3][k] = va[k] + vb[k] - vc[k];
  }
  cell.dmax = 0.0f;
  for (int d = 0; d < 4; ++d) {
    cell.diagonal_lengths[d] = std::sqrt(dot3(cell.diagonals[d], cell.diagonals[d]));
    con.out << " Length of Cell Diagonal = " << fmt_g(cell.diagonal_lengths[d], 13, 6) << "\n";
    if (d == 0 || cell.diagonal_lengths[d] > cell.dmax) cell.dmax = cell.diagonal_lengths[d];
  }
}

}  // namespace

DerivedCell cell_summary(Console& con, const StructureFile& file, bool& singular_reported) {
  DerivedCell derived;
  take_as_given(file, derived);
  scale_distances(con, file, derived);
  report_counts(con, file, derived);
  if (!file.is_crystal()) return derived;
  cell_geometry(con, file.cell_mode, derived.unit_cell);
  report_densities(con, file, derived);
  complete_positions(con, file.coord_mode, derived, singular_reported);
  spacings_and_diagonals(con, derived.unit_cell);
  return derived;
}

}  // namespace kz
