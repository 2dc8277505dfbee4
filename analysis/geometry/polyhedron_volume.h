// Volumes of tetrahedra and of an octahedron of six corners around a central atom, by two methods.
#pragma once
#include <array>

#include "analysis/crystal/vec3.h"

namespace kz {

// tetvol: the volume of a tetrahedron from the three edge vectors that leave one of its
// corners, |edge3 . (edge1 x edge2)| / 6; edge1 x edge2 is left in `cross`.
float tetvol(const Vec3& edge1, const Vec3& edge2, const Vec3& edge3, Vec3& cross);
inline float tetvol(const Vec3& edge1, const Vec3& edge2, const Vec3& edge3) {
  Vec3 cross{};
  return tetvol(edge1, edge2, edge3, cross);
}

// The order of corner l (1..6) of an octahedron: the five other corners (numbers 1..6),
// corner 6 standing in l's place, after one exchange pass that moves a farthest corner
// from l to the last place (its opposite vertex).
std::array<int, 5> corner_order(const std::array<Vec3, 6>& corners, int l);

struct OctahedronVolumes {
  float bwd = 0.0f;  // four tetrahedra around the axis from corner 1 to its opposite vertex
  float qrv = 0.0f;  // eight tetrahedra from the central atom to the faces
};

// Both volumes of the octahedron whose corners are given in neighbour-list order.
OctahedronVolumes octahedron_volumes(const Vec3& centre, const std::array<Vec3, 6>& corners);

}  // namespace kz
