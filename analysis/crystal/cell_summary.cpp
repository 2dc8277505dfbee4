// The cell summary: counts, fractions, geometry, volume, densities, re-boxing and spacings.
#include "analysis/crystal/cell_summary.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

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

// The cell as given and the positions in the form the file gave them, with every distance
// the file gave (the cell's edges or vectors, Cartesian positions) multiplied by the
// scale factor; angles and fractional coordinates are left alone.
void take_scaled(const StructureFile& file, DerivedCell& derived) {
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
  float* edges[3] = {&cell.a, &cell.b, &cell.c};
  for (int k = 0; k < 3; ++k) {
    if (file.cell_mode == 2) *edges[k] = *edges[k] * file.scale;
    if (file.cell_mode == 1)
      for (Vec3& v : cell.vectors) v[k] = v[k] * file.scale;
    if (file.coord_mode == 1)
      for (AtomPosition& p : derived.positions) p.cart[k] = p.cart[k] * file.scale;
  }
}

// What the counting of the atoms finds, worked out before any of it is printed.
struct TypeTally {
  int weighting_mode = 0;         // the file's, or 0 when the weights' sum is not usable
  float weight_sum = 0.0f;        // with the file's weighting only
  std::vector<TypeCount> counts;  // types 1..ntypes, with their fractions
  std::vector<int> out_of_range;  // the atoms (1..natoms) of a type outside 1..ntypes
  int found = 0;                  // the types 1 to 12 that have atoms
};

// Counts the atoms of each type, weighted and not, and their fractions.
TypeTally tally_types(const StructureFile& file) {
  TypeTally tally;
  tally.weighting_mode = file.weighting_mode;
  if (file.weighting_mode != 0) {
    for (const CellAtom& atom : file.cell_atoms) tally.weight_sum += atom.weight;
    // Weighted fractions and densities divide by this sum.
    if (!(tally.weight_sum > 0.0f && std::isfinite(tally.weight_sum))) tally.weighting_mode = 0;
  }

  // Atoms of every type 1 to 12 are counted, also of the types above ntypes, which have
  // no row in the table of the types; a type outside 1 to 12 is counted nowhere.
  std::array<int, kMaxTypes + 1> found{};  // found[t] for t = 1..12
  tally.counts.assign(file.atom_types.size(), TypeCount{});
  for (int i = 1; i <= file.natoms(); ++i) {
    const CellAtom& atom = file.atom(i);
    if (atom.type >= 1 && atom.type <= kMaxTypes) ++found[static_cast<std::size_t>(atom.type)];
    if (atom.type > file.declared_types || atom.type <= 0) {
      tally.out_of_range.push_back(i);
      continue;
    }
    TypeCount& type = tally.counts[static_cast<std::size_t>(atom.type - 1)];
    type.count += 1;
    type.weighted_count += atom.weight;
  }
  for (int t = 1; t <= kMaxTypes; ++t)
    tally.found += found[static_cast<std::size_t>(t)] > 0 ? 1 : 0;

  for (TypeCount& type : tally.counts)
    type.fraction = static_cast<float>(type.count) / static_cast<float>(file.natoms());
  if (tally.weighting_mode != 0)
    for (TypeCount& type : tally.counts)
      type.weighted_fraction = type.weighted_count / tally.weight_sum;
  return tally;
}

// The lines of the counts. A file whose types do not match ntypes stops the run after the
// lines of the atoms whose type has no row: where the number of types found differs from
// ntypes with its block, else at the first such atom (types 1 and 3 of two, or a type 0
// beside all the others), whose type would index the tables of the types out of range.
void report_counts(Console& con, const StructureFile& file, const TypeTally& tally) {
  con.out << " Number of atoms in cell =" << fmt_i_fit(file.natoms(), 5) << "\n";
  if (file.weighting_mode != 0) {
    con.out << " Weighted number of atoms in cell =" << fmt_g(tally.weight_sum, 14, 7) << "\n";
    if (tally.weighting_mode == 0)
      write_free(con.out, "**WARNING** Sum of weights not a positive number : weighting mode 0 assumed");
  }
  for (const int i : tally.out_of_range)
    con.out << " Problem with given type (" << fmt_i_fit(file.atom(i).type, 4) << ") of atom"
            << fmt_i_fit(i, 4) << "\n";

  if (tally.found != file.declared_types) {
    write_free(con.out, "** Given number of atom types is inconsistent **");
    write_free(con.out, "** with number of atom types found            **");
    con.out << " Given number of types =" << fmt_i(file.declared_types, 4)
            << ", found number of types =" << fmt_i(tally.found, 4) << "\n";
    throw ProgramStop{kExitError};
  }
  if (!tally.out_of_range.empty()) {
    const int i = tally.out_of_range.front();
    const int type = file.atom(i).type;
    std::string line = " ** ERROR : atom " + fmt_i0(i) + " has type " + fmt_i0(type) +
                       ", outside the types 1 to " + fmt_i0(file.declared_types) + " (ntypes)";
    if (type == 0) line += ": its element was missing from the converter's ordering list";
    con.out << line << "\n";
    throw ProgramStop{kExitError};
  }

  con.out << " Number of atom types =" << fmt_i(file.ntypes(), 3) << "\n";
  for (int t = 1; t <= file.ntypes(); ++t) {
    const TypeCount& type = tally.counts[static_cast<std::size_t>(t - 1)];
    con.out << " There are" << fmt_i_fit(type.count, 4) << " atoms of type" << fmt_i(t, 3)
            << " (atomic fraction=" << fmt_f(type.fraction, 8, 6) << ")\n";
  }
  if (tally.weighting_mode == 0) return;
  for (int t = 1; t <= file.ntypes(); ++t) {
    const TypeCount& type = tally.counts[static_cast<std::size_t>(t - 1)];
    con.out << " With weighting there are " << fmt_f(type.weighted_count, 8, 4)
            << " atoms of type" << fmt_i(t, 3) << " (atomic fraction="
            << fmt_f(type.weighted_fraction, 8, 6) << ")\n";
  }
}

// The edge lengths (from the vectors, cell mode 1), the angles with their cosines and
// sines, Delta and (cell mode 2) the cell vectors.
void derive_geometry(int cell_mode, UnitCell& cell) {
  const Vec3& va = cell.vectors[0];
  const Vec3& vb = cell.vectors[1];
  const Vec3& vc = cell.vectors[2];
  if (cell_mode == 1) {
    cell.a = std::sqrt(dot3(va, va));
    cell.b = std::sqrt(dot3(vb, vb));
    cell.c = std::sqrt(dot3(vc, vc));
  }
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

  const float ca = cell.cosines[0], cb = cell.cosines[1], cg = cell.cosines[2];
  cell.delta = 1.0f + 2.0f * ca * cb * cg - ca * ca - cb * cb - cg * cg;
  cell.sqrt_delta = std::sqrt(cell.delta);

  if (cell_mode == 2) {
    const float sg = cell.sines[2];
    cell.vectors[0] = {cell.a, 0.0f, 0.0f};
    cell.vectors[1] = {cell.b * cg, cell.b * sg, 0.0f};
    cell.vectors[2] = {cell.c * cb, cell.c * (ca - cb * cg) / sg, cell.c * cell.sqrt_delta / sg};
  }
}

// The lines of the geometry: the edge lengths, the vectors that are parallel, the angles
// and Delta.
void report_geometry(Console& con, const UnitCell& cell) {
  const float edges[3] = {cell.a, cell.b, cell.c};
  for (int k = 0; k < 3; ++k)
    con.out << " Length of translation vector" << fmt_i(k + 1, 2) << " ="
            << fmt_g(edges[k], 13, 6) << "\n";
  // The angle k lies between the two other vectors: alpha between 2 and 3, and so on.
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(cell.cosines[k]) > kParallelCosine)
      con.out << " Translation vectors" << fmt_i((k + 1) % 3 + 1, 2) << " and"
              << fmt_i((k + 2) % 3 + 1, 2) << " are parallel\n";
  }
  const float angles[3] = {cell.alpha, cell.beta, cell.gamma};
  con.out << " ";
  for (int k = 0; k < 3; ++k) con.out << fmt_a(kAngleLabels[k], 7) << fmt_g(angles[k], 13, 6);
  con.out << "\n";
  write_free(con.out, "Delta = ", cell.delta);
}

// The average atomic weights (with element symbols), the cell volume and the number
// densities.
void derive_densities(const StructureFile& file, DerivedCell& derived) {
  UnitCell& cell = derived.unit_cell;
  derived.average_atomic_weight = 0.0f;
  derived.weighted_average_atomic_weight = 0.0f;
  if (file.symbols_known) {
    for (int t = 1; t <= file.ntypes(); ++t) {
      derived.average_atomic_weight += file.type(t).mass * derived.type(t).fraction;
      derived.weighted_average_atomic_weight +=
          file.type(t).mass * derived.type(t).weighted_fraction;
    }
  }
  Vec3 axb{0.0f, 0.0f, 0.0f};
  cross3(cell.vectors[0], cell.vectors[1], axb);
  cell.volume = dot3(axb, cell.vectors[2]);
  cell.number_density = static_cast<float>(file.natoms()) / cell.volume;
  if (derived.weighted()) cell.weighted_number_density = derived.weight_sum / cell.volume;
}

// The lines of the densities: the average atomic weights, the volume, the number and mass
// densities.
void report_densities(Console& con, const StructureFile& file, const DerivedCell& derived) {
  const UnitCell& cell = derived.unit_cell;
  const bool weighted = derived.weighted();
  if (file.symbols_known) {
    con.out << " Average atomic weight = " << fmt_f(derived.average_atomic_weight, 10, 6)
            << " amu\n";
    if (weighted)
      con.out << " Weighted average atomic weight = "
              << fmt_f(derived.weighted_average_atomic_weight, 10, 6) << " amu\n";
  }
  con.out << " Cell volume = " << fmt_g(cell.volume, 13, 6) << " cubic Angstroms\n";
  con.out << " Number density =" << fmt_f(cell.number_density, 13, 8)
          << " atoms per cubic Angstrom\n";
  const float mass_density =
      derived.average_atomic_weight * kAmuPerCubicAngstrom * cell.number_density;
  con.out << " Mass density = " << fmt_f(mass_density, 9, 6) << " grams per cubic centimetre\n";
  if (!weighted) return;
  con.out << " Weighted number density =" << fmt_f(cell.weighted_number_density, 13, 8)
          << " atoms per cubic Angstrom\n";
  const float weighted_mass_density =
      kAmuPerCubicAngstrom * derived.weighted_average_atomic_weight * cell.weighted_number_density;
  con.out << " Weighted mass density = " << fmt_f(weighted_mass_density, 9, 6)
          << " grams per cubic centimetre\n";
}

// Gives each atom the form of its position that the file did not give: fractional from
// Cartesian through the cell vectors, or the reverse. The solver's singular-matrix pause
// (once per run) is the only thing it may write.
void complete_positions(Console& con, int coord_mode, const UnitCell& cell,
                        std::vector<AtomPosition>& positions, bool& singular_reported) {
  Mat3 m{};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) m[static_cast<std::size_t>(j * 3 + i)] = cell.vectors[j][i];
  for (AtomPosition& atom : positions) {
    if (coord_mode == 1) {
      solve3(con, m, atom.cart, atom.frac, singular_reported);
    } else {
      for (int k = 0; k < 3; ++k)
        atom.cart[k] = atom.frac[0] * cell.vectors[0][k] + atom.frac[1] * cell.vectors[1][k] +
                       atom.frac[2] * cell.vectors[2][k];
    }
  }
}

int count_outside(const std::vector<AtomPosition>& positions) {
  int outside = 0;
  for (const AtomPosition& atom : positions) {
    for (float x : atom.frac) {
      if (x < 0.0f || x > 1.0f) {
        ++outside;
        break;
      }
    }
  }
  return outside;
}

// The number of atoms outside the cell and the question after it: with atoms outside,
// whether to re-box them (asked until 1 or 2); without, a pause for any reply.
bool ask_rebox(Console& con, int outside) {
  con.out << " Number of atoms outside cell was" << fmt_i_fit(outside, 6) << "\n";
  if (outside == 0) {
    write_free(con.out, "All atoms are inside the cell");
    con.out << " Give CR to continue > ";
    std::string line;
    int n = 0;
    read_reply(con, line, n, 0);  // whatever it holds
    return false;
  }
  int answer = 0;
  do {
    con.out << " Give 1 to re-box the atoms or 2 otherwise > ";
    answer = 0;
    read_console_int(con, answer);
  } while (answer != 1 && answer != 2);
  return answer == 1;
}

// Brings every fractional coordinate into 0..1, moving the Cartesian position along.
void rebox_positions(const UnitCell& cell, std::vector<AtomPosition>& positions) {
  for (AtomPosition& atom : positions)
    for (int k = 0; k < 3; ++k) rebox_coordinate(atom.frac[k], atom.cart, cell.vectors[k]);
}

// The interplanar spacings d100, d010, d001 and the body diagonals, and the model's
// distance limits taken from them.
void derive_spacings(UnitCell& cell) {
  cell.d100 = cell.a * cell.sqrt_delta / cell.sines[0];
  cell.d010 = cell.b * cell.sqrt_delta / cell.sines[1];
  cell.d001 = cell.c * cell.sqrt_delta / cell.sines[2];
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
    if (d == 0 || cell.diagonal_lengths[d] > cell.dmax) cell.dmax = cell.diagonal_lengths[d];
  }
}

void report_spacings(Console& con, const UnitCell& cell) {
  write_free(con.out, "d100 = ", cell.d100);
  write_free(con.out, "d010 = ", cell.d010);
  write_free(con.out, "d001 = ", cell.d001);
  for (float length : cell.diagonal_lengths)
    con.out << " Length of Cell Diagonal = " << fmt_g(length, 13, 6) << "\n";
}

}  // namespace

DerivedCell cell_summary(Console& con, const StructureFile& file) {
  con.out << " All distances will be scaled by a factor " << fmt_g(file.scale, 13, 6) << "\n";
  DerivedCell derived;
  take_scaled(file, derived);
  const TypeTally tally = tally_types(file);
  report_counts(con, file, tally);
  derived.weighting_mode = tally.weighting_mode;
  derived.weight_sum = tally.weight_sum;
  derived.type_counts = tally.counts;
  if (!file.is_crystal()) return derived;

  UnitCell& cell = derived.unit_cell;
  derive_geometry(file.cell_mode, cell);
  report_geometry(con, cell);
  derive_densities(file, derived);
  report_densities(con, file, derived);
  bool singular_reported = false;  // the solver's singular-matrix pause comes once per run
  complete_positions(con, file.coord_mode, cell, derived.positions, singular_reported);
  if (ask_rebox(con, count_outside(derived.positions))) rebox_positions(cell, derived.positions);
  derive_spacings(cell);
  report_spacings(con, cell);
  return derived;
}

}  // namespace kz
