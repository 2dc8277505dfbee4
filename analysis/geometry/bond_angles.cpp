// Bond angles A-B-C around the origin cell's atoms, written to a numbered .ban file.
#include "analysis/geometry/bond_angles.h"

#include <cmath>
#include <vector>

#include "Model/file_utils.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/unit_numbers.h"
#include "analysis/geometry/bond_geometry.h"
#include "analysis/geometry/echoed_records.h"
#include "analysis/geometry/neighbour_lists.h"

namespace kz {
namespace {

constexpr int kAngleNumberColumns = 10;  // atom numbers and blanks before "="

// "a-b-c", each number in its own width.
std::string atom_numbers(int a, int b, int c) {
  return fmt_i0(a) + "-" + fmt_i0(b) + "-" + fmt_i0(c);
}

// The angle lines of one central atom b (model index), its mean and standard deviation
// when it has three or more neighbours.
void write_block(EchoedRecords& out, const ModelAtoms& model, const NeighbourLists& lists, int b,
                 int nb) {
  const int c = lists.count(b);
  const auto& pos = model.pos;
  const auto type_of = [&](int k) { return model.type[static_cast<std::size_t>(k - 1)]; };
  const auto cell_atom = [&](int k) { return model.cell_atom(k); };

  out.line(" Atom " + fmt_i0(nb) + " (type " + fmt_i0(type_of(b)) + ") has " + fmt_i0(c) +
           " neighbours with bond angles as follows:");
  std::vector<float> angles;
  float sum = 0.0f;
  for (int j = 1; j <= c - 1; ++j) {
    for (int k = j + 1; k <= c; ++k) {
      const int a = lists.neighbour(b, j);
      const int cc = lists.neighbour(b, k);
      float cosine = 0.0f;
      if (!bond_cosine(pos[static_cast<std::size_t>(b - 1)], pos[static_cast<std::size_t>(a - 1)],
                       pos[static_cast<std::size_t>(cc - 1)], cosine)) {
        // A neighbour on the central atom (a minimum of 0 with split sites): 0/0.
        out.line(" Bond angle " + atom_numbers(cell_atom(a), nb, cell_atom(cc)) +
                 " left out: a neighbour lies on the central atom");
        continue;
      }
      cosine = clamp_cosine(cosine);
      const float angle = acos_deg_single(cosine);
      angles.push_back(angle);
      sum = sum + angle;
      out.line(bond_angle_label(cell_atom(a), nb, cell_atom(cc)) + fmt_g(angle, 14, 7) +
               " degrees  (atom types: " + fmt_i0(type_of(a)) + "-" + fmt_i0(type_of(b)) + "-" +
               fmt_i0(type_of(cc)) + ")");
    }
  }
  // Three or more neighbours; the sample deviation also needs two angles that are defined.
  if (c >= 3 && angles.size() >= 2) {
    const float n = static_cast<float>(angles.size());
    const float mean = sum / n;
    float squares = 0.0f;
    for (float angle : angles) squares = squares + (angle - mean) * (angle - mean);
    const float deviation = std::sqrt(squares / (n - 1.0f));
    out.line(" Mean bond angle =" + fmt_g(mean, 14, 7) +
             " standard deviation =" + fmt_g(deviation, 14, 7));
  }
  out.empty();
}

}  // namespace

std::string bond_angle_label(int a, int b, int c) {
  const std::string numbers = atom_numbers(a, b, c);
  const int digits = static_cast<int>(numbers.size()) - 2;
  const int blanks = digits < kAngleNumberColumns ? kAngleNumberColumns - digits : 1;
  return " Bond angle " + numbers + fmt_x(blanks) + "=";
}

void write_layer_warning(std::ostream& out) {
  write_free(out, "**WARNING**");
  write_free(out, "You must have at least one layer to obtain ", "all bond angles");
}

void bond_angle_analysis(Console& con, const std::string& base_name, const ModelAtoms& model,
                         const PairSearch& search, NeighbourLists& lists) {
  const int first = model.origin_first();
  const int last = model.origin_last();
  write_free(con.out, "Bond angle A-B-C analysis will be restricted to",
             "atoms B which are in the origin cell.");
  if (model.layers <= 0) write_layer_warning(con.out);
  write_free(con.out, "Bond angles will be calculated for all bonds with length",
             "between a specified minimum & maximum.");
  neighbour_lists(con, model, search, lists, first, last, 2);
  lists.from_bond_angles = true;
  write_free(con.out);

  const std::string stem = base_name + ".ban";
  OutputFile file;
  std::string name;
  open_numbered_file(con, stem, first_free_number(con, stem), file, name, kUnitBondAngles, 0,
                     static_cast<int>(base_name.size()), 0, 1, [&](const std::string& made) {
                       write_free(con.out, "Writing bond angle analysis to file ", made);
                     });

  EchoedRecords out(con.out, file.stream());
  out.write_free("Specified range of distances for bonding is");
  out.line(" from" + fmt_g(lists.rmin, 14, 7) + " to" + fmt_g(lists.rmax, 14, 7));

  bool gap_due = true;
  for (int b = first; b <= last; ++b) {
    const int nb = b - first + 1;
    const int c = lists.count(b);
    if (c == 0) {
      out.line(" Atom " + fmt_i0(nb) + " has no neighbours in the specified range.");
      gap_due = true;
    } else if (c == 1) {
      out.line(" Atom " + fmt_i0(nb) + " only one neighbour in the specified range.");
      gap_due = true;
    } else {
      if (gap_due) out.empty();
      write_block(out, model, lists, b, nb);
      gap_due = false;
    }
  }
  const bool written = close_numbered_file(con, file, name);
  write_free(con.out);
  announce_analysis_file(con.out, "Bond angle analysis", written, name);
  write_free(con.out);
}

}  // namespace kz
