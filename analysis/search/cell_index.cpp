// A uniform grid of linked cells over the model positions: pair searches see only nearby atoms.
#include "analysis/search/cell_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kz {
namespace {

// A single-precision distance d computed as the square root of three squared component
// differences summed in order is within 4 roundings of 2^-24 of the exact distance, so an
// atom with d <= cutoff lies within cutoff * (1 + 5e-7) (plus 1e-18 where the squares
// underflow). The search radius adds a relative margin twenty times larger and an
// absolute one for the double-precision grid arithmetic on coordinates up to `extent`.
constexpr double kRelativeMargin = 1e-5;
constexpr double kAbsoluteMargin = 1e-6;     // Angstrom
constexpr double kCoordinateMargin = 1e-12;  // times the largest |coordinate|
// Cells per atom at the most: a cut-off small against the atoms' spacing widens the cells
// so that the grid stays within a few words per atom.
constexpr double kMaxCellsPerAtom = 2.0;
constexpr double kCellGrowth = 1.25;

bool finite_point(const Vec3& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

}  // namespace

CellIndex::CellIndex(const std::vector<Vec3>& pos, double cutoff) : atoms_(pos.size()) {
  if (!std::isfinite(cutoff)) return;
  usable_ = true;

  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  double largest = 0.0;
  std::size_t finite = 0;
  for (const Vec3& p : pos) {
    if (!finite_point(p)) continue;
    for (int a = 0; a < 3; ++a) {
      const double v = p[a];
      if (finite == 0 || v < lo[a]) lo[a] = v;
      if (finite == 0 || v > hi[a]) hi[a] = v;
      largest = std::max(largest, std::fabs(v));
    }
    ++finite;
  }

  coordinate_slack_ = kCoordinateMargin * largest;
  radius_ = std::max(cutoff, 0.0) * (1.0 + kRelativeMargin) + kAbsoluteMargin + coordinate_slack_;
  for (int a = 0; a < 3; ++a) origin_[a] = lo[a];

  // Cells half the radius wide, widened while the grid would have too many cells.
  const double max_cells = kMaxCellsPerAtom * static_cast<double>(finite) + 64.0;
  width_ = std::max(radius_ * 0.5, kAbsoluteMargin);
  for (;;) {
    double cells = 1.0;
    for (int a = 0; a < 3; ++a) cells *= std::floor((hi[a] - lo[a]) / width_) + 1.0;
    if (cells <= max_cells) break;
    width_ *= kCellGrowth;
  }
  inverse_width_ = 1.0 / width_;
  for (int a = 0; a < 3; ++a) n_[a] = static_cast<int>(std::floor((hi[a] - lo[a]) / width_)) + 1;

  // Counting sort of the finite atoms by cell; equal cells keep the model order.
  const std::size_t ncells = static_cast<std::size_t>(n_[0]) * n_[1] * n_[2];
  std::vector<std::size_t> cell(pos.size(), ncells);
  start_.assign(ncells + 1, 0);
  for (std::size_t k = 0; k < pos.size(); ++k) {
    if (!finite_point(pos[k])) continue;
    const std::size_t c =
        (static_cast<std::size_t>(cell_of(pos[k][2], 2)) * n_[1] + cell_of(pos[k][1], 1)) * n_[0] +
        cell_of(pos[k][0], 0);
    cell[k] = c;
    ++start_[c + 1];
  }
  for (std::size_t c = 0; c < ncells; ++c) start_[c + 1] += start_[c];
  x_.resize(finite);
  y_.resize(finite);
  z_.resize(finite);
  index_.resize(finite);
  std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
  for (std::size_t k = 0; k < pos.size(); ++k) {
    if (cell[k] == ncells) continue;
    const std::size_t at = next[cell[k]]++;
    x_[at] = pos[k][0];
    y_[at] = pos[k][1];
    z_[at] = pos[k][2];
    index_[at] = static_cast<int>(k) + 1;
  }

  // Atoms below each cell corner, summed cell by cell. The sums wrap modulo 2^32, so the
  // differences of candidate_bound are exact for any count of atoms an int can index.
  below_.assign(corner(n_[0], n_[1], n_[2]) + 1, 0);
  std::size_t c = 0;
  for (int z = 0; z < n_[2]; ++z)
    for (int y = 0; y < n_[1]; ++y)
      for (int x = 0; x < n_[0]; ++x, ++c)
        below_[corner(x + 1, y + 1, z + 1)] =
            static_cast<std::uint32_t>(start_[c + 1] - start_[c]) +
            below_[corner(x, y + 1, z + 1)] + below_[corner(x + 1, y, z + 1)] +
            below_[corner(x + 1, y + 1, z)] - below_[corner(x, y, z + 1)] -
            below_[corner(x, y + 1, z)] - below_[corner(x + 1, y, z)] + below_[corner(x, y, z)];
}

std::size_t CellIndex::candidates(const Vec3& p) const {
  if (!usable_) return atoms_;
  std::size_t n = 0;
  for_each_run(p, [&](const float*, const float*, const float*, const int*, int run) {
    n += static_cast<std::size_t>(run);
  });
  return n;
}

std::size_t CellIndex::candidate_bound(const Vec3& p) const {
  if (!usable_) return atoms_;
  const double q[3] = {p[0], p[1], p[2]};
  if (!(q[0] - q[0] == 0.0 && q[1] - q[1] == 0.0 && q[2] - q[2] == 0.0)) return 0;
  // The rows of for_each_run, and along x the widest reach of row_span: its half-width is
  // at most the radius plus 1e-9 of it (the square root of at most radius^2, correctly
  // rounded, exceeds the radius by an ulp at the most) plus the slack.
  const double reach = radius_ * (1.0 + 2e-9) + 1e-6 * width_ + coordinate_slack_;
  const int x0 = cell_of(q[0] - reach, 0), x1 = cell_of(q[0] + reach, 0) + 1;
  const int y0 = cell_of(q[1] - radius_, 1), y1 = cell_of(q[1] + radius_, 1) + 1;
  const int z0 = cell_of(q[2] - radius_, 2), z1 = cell_of(q[2] + radius_, 2) + 1;
  auto at = [&](int x, int y, int z) { return below_[corner(x, y, z)]; };
  const std::uint32_t n = at(x1, y1, z1) - at(x0, y1, z1) - at(x1, y0, z1) - at(x1, y1, z0) +
                          at(x0, y0, z1) + at(x0, y1, z0) + at(x1, y0, z0) - at(x0, y0, z0);
  return n;
}

// Monotonic in the coordinate, so every atom between two coordinates lies in a cell
// between theirs; coordinates outside the box fall into the end cells.
int CellIndex::cell_of(double coordinate, int axis) const {
  const double t = (coordinate - origin_[axis]) * inverse_width_;
  if (!(t > 0.0)) return 0;
  if (t >= static_cast<double>(n_[axis] - 1)) return n_[axis] - 1;
  return static_cast<int>(t);
}

CellIndex::RowSpan CellIndex::row_span(const double p[3], int iy, int iz) const {
  // Distance from p to the slab of the row along y and along z; the end cells reach out
  // without bound, and every slab is widened a little beyond the rounding of cell_of.
  const double slack = 1e-6 * width_ + coordinate_slack_;
  auto gap = [&](int i, int axis) {
    const double inf = std::numeric_limits<double>::infinity();
    const double low = i == 0 ? -inf : origin_[axis] + i * width_ - slack;
    const double high = i == n_[axis] - 1 ? inf : origin_[axis] + (i + 1) * width_ + slack;
    if (p[axis] < low) return low - p[axis];
    if (p[axis] > high) return p[axis] - high;
    return 0.0;
  };
  const double gy = gap(iy, 1), gz = gap(iz, 2);
  const double left = radius_ * radius_ - gy * gy - gz * gz;
  if (left < 0.0) return RowSpan{1, 0};
  const double half = std::sqrt(left) + 1e-9 * radius_ + slack;
  return RowSpan{cell_of(p[0] - half, 0), cell_of(p[0] + half, 0)};
}

}  // namespace kz
