// A uniform grid of linked cells over the model positions: pair searches see only nearby atoms.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/crystal/vec3.h"

namespace kz {

// The grid covers the bounding box of the atoms with finite coordinates (the model is a
// finite block, not periodic). Its cells are at least half the search radius wide, so a
// query visits a few rows of cells around the point. Within each cell the atoms keep
// their model order; each cell row along x is one contiguous run of the grid's arrays.
//
// The grid only narrows the candidates: every atom whose single-precision distance d
// from the query point satisfies d <= cutoff is among the atoms of the runs a query
// yields, whatever the rounding of that distance, and the caller's own test decides.
// An atom with a NaN or infinite coordinate is in no cell: its distance from any point is
// NaN or infinite, and no test against a finite cut-off accepts it.
class CellIndex {
 public:
  // A grid for searches up to `cutoff` Angstrom over pos[0..n-1]. usable() is false when
  // the cut-off is not finite: the caller then keeps its plain loop.
  CellIndex(const std::vector<Vec3>& pos, double cutoff);

  bool usable() const { return usable_; }

  // Calls visit(x, y, z, index, n) for runs of atoms (coordinate arrays and 1-based model
  // indices, n atoms each) that together hold every atom within the cut-off of p. A run
  // never repeats an atom; the runs come in grid order, not model order.
  template <class Visit>
  void for_each_run(const Vec3& p, Visit&& visit) const;

  // How many atoms the runs around p hold: every atom where the grid is not usable.
  std::size_t candidates(const Vec3& p) const;

  // At least candidates(p), from the box of cells that holds every run around p: a few
  // table look-ups, a fraction of the cost of candidates(p).
  std::size_t candidate_bound(const Vec3& p) const;

  // Number of cells along x, y, z (for tests and the benchmark).
  int cells(int axis) const { return n_[axis]; }

 private:
  struct RowSpan {
    int first, last;  // cell range along x (inclusive); first > last: the row is empty
  };
  // The x-range of cells of row (iy, iz) that may hold atoms within the radius of p.
  RowSpan row_span(const double p[3], int iy, int iz) const;
  int cell_of(double coordinate, int axis) const;
  // Position in below_ of the corner below cell (x, y, z), each from 0 up to n_ of its axis.
  std::size_t corner(int x, int y, int z) const {
    return (static_cast<std::size_t>(z) * (n_[1] + 1) + y) * (n_[0] + 1) + x;
  }

  bool usable_ = false;
  std::size_t atoms_ = 0;          // atoms the grid was built over
  double radius_ = 0.0;            // search radius with its safety margin, Angstrom
  double coordinate_slack_ = 0.0;  // rounding allowance of the largest coordinate
  double origin_[3] = {0, 0, 0};
  double width_ = 1.0;  // cell edge, Angstrom
  double inverse_width_ = 1.0;
  int n_[3] = {1, 1, 1};
  std::vector<std::size_t> start_;  // atoms of cell c: [start_[c], start_[c+1])
  // below_[corner(x, y, z)]: atoms in the cells below x along x, below y along y and below z
  // along z (modulo 2^32).
  std::vector<std::uint32_t> below_;
  std::vector<float> x_, y_, z_;  // coordinates in cell order
  std::vector<int> index_;        // 1-based model indices in cell order
};

template <class Visit>
void CellIndex::for_each_run(const Vec3& p, Visit&& visit) const {
  const double q[3] = {p[0], p[1], p[2]};
  if (!(q[0] - q[0] == 0.0 && q[1] - q[1] == 0.0 && q[2] - q[2] == 0.0)) return;  // NaN or inf
  const int ylo = cell_of(q[1] - radius_, 1), yhi = cell_of(q[1] + radius_, 1);
  const int zlo = cell_of(q[2] - radius_, 2), zhi = cell_of(q[2] + radius_, 2);
  for (int iz = zlo; iz <= zhi; ++iz) {
    for (int iy = ylo; iy <= yhi; ++iy) {
      const RowSpan span = row_span(q, iy, iz);
      if (span.first > span.last) continue;
      const std::size_t row = (static_cast<std::size_t>(iz) * n_[1] + iy) * n_[0];
      const std::size_t begin = start_[row + span.first];
      const std::size_t end = start_[row + span.last + 1];
      if (begin < end)
        visit(&x_[begin], &y_[begin], &z_[begin], &index_[begin], static_cast<int>(end - begin));
    }
  }
}

}  // namespace kz
