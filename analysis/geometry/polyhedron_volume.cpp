// Volumes of tetrahedra and of an octahedron of six corners around a central atom, by two methods.
#include "analysis/geometry/polyhedron_volume.h"

#include <cmath>
#include <vector>

#include "analysis/crystal/linear_algebra.h"
#include "analysis/crystal/dist3.h"

namespace kz {
namespace {

// The volumes of the tetrahedra o, p, q, c summed over the corners c in the order given:
// tetvol(p - o, q - o, c - o) each.
float tetrahedra_sum(const Vec3& o, const Vec3& p, const Vec3& q, const std::vector<Vec3>& cs) {
  Vec3 o_to_p{};
  Vec3 o_to_q{};
  vec_diff(o, p, o_to_p);
  vec_diff(o, q, o_to_q);
  float sum = 0.0f;
  for (const Vec3& c : cs) {
    Vec3 o_to_c{};
    vec_diff(o, c, o_to_c);
    sum = sum + tetvol(o_to_p, o_to_q, o_to_c);
  }
  return sum;
}

}  // namespace

float tetvol(const Vec3& edge1, const Vec3& edge2, const Vec3& edge3, Vec3& cross) {
  cross3_col(edge1, edge2, cross);
  return std::fabs(dot3(edge3, cross)) / 6.0f;
}

std::array<int, 5> corner_order(const std::array<Vec3, 6>& corners, int l) {
  std::array<int, 5> order{1, 2, 3, 4, 5};
  if (l <= 5) order[static_cast<std::size_t>(l - 1)] = 6;
  const Vec3& from = corners[static_cast<std::size_t>(l - 1)];
  const auto distance = [&](int corner) {
    return dist3(corners[static_cast<std::size_t>(corner - 1)], from);
  };
  // One pass: x is the corner at p when the sweep for p begins and is not updated
  // within the sweep, though the corner at p may change.
  for (std::size_t p = 0; p < 4; ++p) {
    const int x = order[p];
    for (std::size_t s = p + 1; s < 5; ++s) {
      if (distance(x) > distance(order[s])) std::swap(order[s], order[p]);
    }
  }
  return order;
}

OctahedronVolumes octahedron_volumes(const Vec3& centre, const std::array<Vec3, 6>& corners) {
  const auto at = [&](int corner) -> const Vec3& {
    return corners[static_cast<std::size_t>(corner - 1)];
  };
  const std::array<int, 5> order1 = corner_order(corners, 1);
  const int p = order1[4];
  const int q = order1[0];
  const int r = corner_order(corners, q)[4];
  const std::array<int, 5> order_p = corner_order(corners, p);

  std::vector<Vec3> e;
  for (std::size_t s = 1; s <= 3; ++s) {
    if (order1[s] != q && order1[s] != r) e.push_back(at(order1[s]));
  }
  std::vector<Vec3> f;
  for (std::size_t s = 0; s <= 3; ++s) {
    if (order_p[s] != q && order_p[s] != r) f.push_back(at(order_p[s]));
  }

  OctahedronVolumes v;
  const Vec3& c1 = at(1);
  v.bwd = tetrahedra_sum(c1, at(p), at(q), e) + tetrahedra_sum(c1, at(p), at(r), e);
  v.qrv = tetrahedra_sum(centre, c1, at(q), e) + tetrahedra_sum(centre, c1, at(r), e) +
          tetrahedra_sum(centre, at(p), at(q), f) + tetrahedra_sum(centre, at(p), at(r), f);
  return v;
}

}  // namespace kz
