// Polyhedral distortion of triangles, tetrahedra and octahedra, written to numbered .PAN files.
#include "analysis/geometry/polyhedral_distortion.h"

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Model/file_utils.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/prompts.h"
#include "Model/unit_numbers.h"
#include "analysis/geometry/bond_angles.h"
#include "analysis/geometry/bond_geometry.h"
#include "analysis/geometry/echoed_records.h"
#include "analysis/crystal/linear_algebra.h"
#include "analysis/crystal/dist3.h"
#include "analysis/geometry/neighbour_lists.h"
#include "analysis/geometry/polyhedron_volume.h"

namespace kz {
namespace {

constexpr float kOctahedronMaxAngle = 135.0f;  // wider pairs of an octahedron are trans pairs
constexpr float kVolumeAgreement = 1.0E-4f;    // relative difference of the two octahedron volumes
// sqrt(8/3): the ratio of the edge to the centre-corner distance of a regular tetrahedron.
constexpr float kSqrt8Over3 = 1.6329932f;

// The ten items of one .PAN record; items 3..10 are items[0..7].
struct PanRecord {
  int cell_atom = 0;
  int type = 0;
  std::array<float, 8> items{};
  float& item(int k) { return items[static_cast<std::size_t>(k - 3)]; }
};

float regular_angle(int n) {
  if (n == 3) return 120.0f;
  if (n == 4) return 109.47122f;
  return 90.0f;
}

void page(Console& con, int& paging) {
  con.out << " Press CR to continue (or other for continuous)";
  std::string reply;
  read_reply(con, reply, paging, 0);  // only its length counts
}

void write_header(std::ostream& file, int n, float rmin, float rmax) {
  write_free(file, "POLYHEDRAL DISTORTION ANALYSIS");
  file << " Coordination number: " << fmt_i0(n) << '\n';
  file << " Minimum and maximum bond length :" << fmt_g(rmin, 14, 7) << fmt_g(rmax, 14, 7) << '\n';
  write_free(file, "Each line contains the following items...");
  for (const char* item :
       {"1.  atom number", "2.  atom type", "3.  mean bond angle",
        "4.  Variance of the bond angle from the regular value", "5.  Mean bond length",
        "6.  Variance of the bond length from the ideal", "7.  Quadratic elongation",
        "8.  Mean corner-corner (O-O) distance", "9.  QE estimate from mean bond lengths",
        "10. Variance of the bond length from the mean"}) {
    write_free(file, item);
  }
  file << "  1. 2. 3.";
  for (const char* head : {"4.", "5.", "6.", "7.", "8.", "9.", "10."}) file << fmt_x(12) << head;
  file << '\n';
}

void write_record(std::ostream& file, const PanRecord& r, int model_index) {
  file << ' ' << fmt_i(r.cell_atom, len_int(model_index)) << ' ' << fmt_i0(r.type);
  for (float x : r.items) file << ' ' << fmt_g(x, 13, 6);
  file << '\n';
}

// Sum of (x - centre)^2 / (count - 1), in list order.
float variance_about(const std::vector<float>& xs, float centre) {
  float sum = 0.0f;
  for (float x : xs) sum = sum + (x - centre) * (x - centre);
  return sum / static_cast<float>(static_cast<int>(xs.size()) - 1);
}

// The bond angles between pairs of corners, their statistics (items 3, 4 and 8).
void angle_statistics(Console& con, const ModelAtoms& model, const NeighbourLists& lists, int i,
                      int n, float regular, PanRecord& rec) {
  const auto at = [&](int k) -> const Vec3& { return model.pos[static_cast<std::size_t>(k - 1)]; };
  std::vector<float> kept;
  float angle_sum = 0.0f;
  float oo_sum = 0.0f;
  for (int j = 1; j <= n - 1; ++j) {
    for (int k = j + 1; k <= n; ++k) {
      const int cj = lists.neighbour(i, j);
      const int ck = lists.neighbour(i, k);
      const float oo = dist3(at(cj), at(ck));
      float cosine = 0.0f;
      if (!bond_cosine(at(i), at(cj), at(ck), cosine)) {
        // A corner on the central atom: the angle is 0/0.
        con.out << " Angle " << fmt_i0(cj) << "-" << fmt_i0(i) << "-" << fmt_i0(ck)
                << " left out: a corner lies on the central atom\n";
        continue;
      }
      cosine = clamp_cosine_warned(con.out, cosine);
      const float angle = acos_deg_single(cosine);
      if (n == 6 && angle > kOctahedronMaxAngle) continue;
      kept.push_back(angle);
      write_free(con.out, angle);
      angle_sum = angle_sum + angle;
      oo_sum = oo_sum + oo;
    }
  }
  const int m = static_cast<int>(kept.size());
  write_free(con.out);
  if (m == 0) {
    write_free(con.out, "No bond angle was kept: no angle statistics");
    write_free(con.out);
    return;
  }
  const float mean = angle_sum / static_cast<float>(m);
  rec.item(3) = mean;
  rec.item(8) = oo_sum / static_cast<float>(m);
  pr_par(con.out, "Mean bond angle =", mean);
  pr_par(con.out, "Regular angle =", regular);
  pr_par(con.out, "Difference = ", mean - regular);
  pr_par(con.out, "Mean corner-corner distance =", rec.item(8));
  write_free(con.out);
  if (m == 1) {
    write_free(con.out, "Only one bond angle was kept: no angle variances");
    write_free(con.out);
    return;
  }
  const float about_mean = variance_about(kept, mean);
  pr_par(con.out, "Variance of the bond angle from the mean angle =", about_mean);
  pr_par(con.out, "Standard deviation of the bond angle from the mean =", std::sqrt(about_mean));
  rec.item(4) = variance_about(kept, regular);
  pr_par(con.out, "Variance of the bond angle from the regular value =", rec.item(4));
  pr_par(con.out, "Deviation of the bond angle from the regular value =", std::sqrt(rec.item(4)));
  write_free(con.out);
}

// Area (N = 3) or volume (N = 4, 6) of the polyhedron; false for a planar tetrahedron.
bool polyhedron_size(Console& con, const Vec3& centre, const std::vector<Vec3>& c, float& size) {
  const int n = static_cast<int>(c.size());
  // Edges from the first corner to the second and the third.
  Vec3 edge1{};
  Vec3 edge2{};
  vec_diff(c[0], c[1], edge1);
  vec_diff(c[0], c[2], edge2);
  if (n == 3) {
    // The triangle's area, and the pyramid over it with its apex at the central atom.
    Vec3 to_centre{};
    vec_diff(c[0], centre, to_centre);
    Vec3 normal{};
    cross3_col(edge1, edge2, normal);
    size = 0.5f * std::sqrt(dot3(normal, normal));
    pr_par(con.out, "Area of triangle = ", size);
    pr_par(con.out, "Volume of pyramid = ", tetvol(edge1, edge2, to_centre));
    return true;
  }
  if (n == 4) {
    // The tetrahedron of the four corners: the third edge to the fourth corner.
    Vec3 edge3{};
    vec_diff(c[0], c[3], edge3);
    size = tetvol(edge1, edge2, edge3);
    if (size == 0.0f) {
      write_free(con.out, "** ERROR: ", "a planar arrangement has been encountered **");
      return false;
    }
  } else {
    std::array<Vec3, 6> corners{};
    for (std::size_t k = 0; k < 6; ++k) corners[k] = c[k];
    const OctahedronVolumes v = octahedron_volumes(centre, corners);
    const bool flat = v.bwd == 0.0f;
    if (flat || std::fabs(1.0f - v.qrv / v.bwd) > kVolumeAgreement) {
      if (flat) {
        write_free(con.out, "Volumes not compared: the BWD volume of the octahedron is 0");
      } else {
        write_free(con.out, "** Warning: possible failure in algorithm");
        write_free(con.out, "   calculating volume of octahedron");
      }
      pr_par(con.out, "BWD Volume of octahedron =", v.bwd);
      pr_par(con.out, "QRV Volume of octahedron =", v.qrv);
    }
    size = v.bwd;
  }
  pr_par(con.out, "Volume of polyhedron =", size);
  return true;
}

// The ideal bond length: the centre-corner distance of the regular polyhedron of the
// same area (N = 3) or volume.
float ideal_bond_length(int n, float size) {
  if (n == 3) return std::sqrt(4.0f * size / 5.196152f);  // 3 sqrt(3)
  if (n == 4) return std::cbrt(1.9485571f * size);        // 27 / (8 sqrt(3))
  return std::cbrt(0.75f * size);
}

void analyse_atom(Console& con, std::ostream& file, const ModelAtoms& model,
                  const NeighbourLists& lists, int i, int n, float regular, int& paging) {
  const Vec3& centre = model.pos[static_cast<std::size_t>(i - 1)];
  PanRecord rec;
  rec.cell_atom = model.cell_atom(i);
  rec.type = model.type[static_cast<std::size_t>(i - 1)];

  if (paging == 0) page(con, paging);
  write_free(con.out);
  con.out << " ATOM NUMBER " << fmt_i0(i) << " (type " << fmt_i0(rec.type) << ")...\n";
  write_free(con.out);
  write_free(con.out, "Bond angles are ...");
  angle_statistics(con, model, lists, i, n, regular, rec);
  if (paging == 0) page(con, paging);

  write_free(con.out);
  write_free(con.out, "Bond lengths are ...");
  std::vector<Vec3> corners;
  std::vector<float> lengths;
  float length_sum = 0.0f;
  float square_sum = 0.0f;
  for (int k = 1; k <= n; ++k) {
    corners.push_back(model.pos[static_cast<std::size_t>(lists.neighbour(i, k) - 1)]);
    const float d = dist3(centre, corners.back());
    lengths.push_back(d);
    write_free(con.out, d);
    length_sum = length_sum + d;
    square_sum = square_sum + d * d;
  }
  write_free(con.out);
  const float mean_length = length_sum / static_cast<float>(n);
  rec.item(5) = mean_length;
  pr_par(con.out, "Mean bond length =", mean_length);

  float size = 0.0f;
  if (polyhedron_size(con, centre, corners, size)) {
    const float ideal = ideal_bond_length(n, size);
    pr_par(con.out, "Ideal bond length =", ideal);
    write_free(con.out, "(ie bond length for a regular polyhedron with the ",
               "same volume (or area))");
    write_free(con.out);
    rec.item(10) = variance_about(lengths, mean_length);
    pr_par(con.out, "Variance of the bond length from the mean =", rec.item(10));
    pr_par(con.out,
           "Standard deviation of the bond length from the mean =", std::sqrt(rec.item(10)));
    rec.item(6) = variance_about(lengths, ideal);
    pr_par(con.out, "Variance of the bond length from the ideal =", rec.item(6));
    pr_par(con.out, "Deviation of the bond length from the ideal =", std::sqrt(rec.item(6)));
    const float ideal_squares = static_cast<float>(n) * ideal * ideal;
    if (ideal_squares != 0.0f) {
      rec.item(7) = square_sum / ideal_squares;
      pr_par(con.out, "Quadratic elongation =", rec.item(7));
    } else {
      write_free(con.out, "No quadratic elongation: the polyhedron has no area or volume");
    }
    write_free(con.out);
  }
  if (rec.item(8) != 0.0f) rec.item(9) = kSqrt8Over3 * mean_length / rec.item(8);
  write_record(file, rec, i);
}

}  // namespace

void distort_poly(Console& con, const std::string& base_name, const ModelAtoms& model,
                  const NeighbourLists& lists, int first, int last) {
  int n = 4;
  do {
    write_free(con.out, "Only coordination numbers 3,4 & 6 are programmed at present");
    get_int(con, n, "coordination number to search for (4)", 1);
  } while (n != 3 && n != 4 && n != 6);

  int count = 0;
  for (int i = first; i <= last; ++i) {
    if (lists.count(i) == n) ++count;
  }
  pr_int(con.out, "Number of atoms with this coordination number = ", count);
  const float regular = regular_angle(n);
  write_free(con.out);

  const std::string stem = base_name + ".PAN";
  OutputFile output;
  std::string name;
  open_numbered_file(con, stem, first_free_number(con, stem), output, name, kUnitPolyhedra, 0,
                     static_cast<int>(base_name.size()), 0, 1, [&](const std::string& made) {
                       write_free(con.out,
                                  "Analysis of polyhedral distortion will be written to file ",
                                  made);
                       write_free(con.out);
                     });
  std::ostream& file = output.stream();
  write_header(file, n, lists.rmin, lists.rmax);

  int paging = 0;  // length of the last reply to the paging prompt: 0 keeps the pauses
  for (int i = first; i <= last; ++i) {
    if (lists.count(i) == n) analyse_atom(con, file, model, lists, i, n, regular, paging);
  }
  const bool written = close_numbered_file(con, output, name);
  announce_analysis_file(con.out, "Analysis of polyhedral distortion", written, name);
  write_free(con.out);
}

void polyhedral_analysis(Console& con, const std::string& base_name, const ModelAtoms& model,
                         const PairSearch& search, NeighbourLists& lists) {
  const int first = model.origin_first();
  const int last = model.origin_last();
  write_free(con.out, "Analysis will be restricted to origin atoms", " in the origin cell");
  if (model.layers <= 0) write_layer_warning(con.out);
  if (lists.from_bond_angles) {
    write_free(con.out, "Using coordination data from bond angle analysis");
  } else {
    neighbour_lists(con, model, search, lists, first, last, 2);
  }
  distort_poly(con, base_name, model, lists, first, last);
  for (;;) {
    int answer = 1;
    get_int(con, answer, "2 to do another bond length range or 1 otherwise (1)", 1);
    if (answer != 2) return;
    neighbour_lists(con, model, search, lists, first, last, 2);
    distort_poly(con, base_name, model, lists, first, last);
  }
}

}  // namespace kz
