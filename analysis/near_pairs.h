// The candidate partners of one point from the grid, with their distances as the plain loops compute them.
#pragma once
#include <algorithm>
#include <cmath>

#include "analysis/cell_index.h"

namespace kz {

// The distance of the plain loops between two points: the single-precision square root of
// dx*dx + dy*dy + dz*dz, summed in that order.
inline float pair_distance(const Vec3& a, const Vec3& b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Calls on_pair(k, d) for every atom k (1-based model index) of the grid's runs around o:
// all atoms within the grid's cut-off and some beyond it, in grid order. d is the
// distance of the plain loops, the single-precision square root of dx*dx + dy*dy + dz*dz
// summed in that order (the sign of the differences does not change their squares), so
// the caller's test of d gives the plain loop's verdict bit for bit. The distances of a
// block are computed first, in a loop the compiler can vectorise (square roots are
// correctly rounded there too), then handed over one by one.
template <class OnPair>
void for_each_near_pair(const CellIndex& grid, const Vec3& o, OnPair&& on_pair) {
  constexpr int kBlock = 64;
  const float ox = o[0], oy = o[1], oz = o[2];
  grid.for_each_run(o, [&](const float* x, const float* y, const float* z, const int* index,
                           int n) {
    float d[kBlock];
    for (int s = 0; s < n; s += kBlock) {
      const int m = std::min(kBlock, n - s);
      for (int t = 0; t < m; ++t) {
        const float dx = ox - x[s + t];
        const float dy = oy - y[s + t];
        const float dz = oz - z[s + t];
        d[t] = std::sqrt(dx * dx + dy * dy + dz * dz);
      }
      for (int t = 0; t < m; ++t) on_pair(index[s + t], d[t]);
    }
  });
}

}  // namespace kz
