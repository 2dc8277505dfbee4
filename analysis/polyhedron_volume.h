// Volumes of tetrahedra and of an octahedron of six corners around a central atom, by two methods.
#pragma once
#include <array>

#include "analysis/vec3.h"

namespace kz {

// |w3 . (w1 x w2)| / 6, the volume of the tetrahedron spanned by three edge vectors;
// w1 x w2 is left in w4.
float tetvol(const Vec3& w1, const Vec3& w2, const Vec3& w3, Vec3& w4);
inline float tetvol(const Vec3& w1, const Vec3& w2, const Vec3& w3) {
  Vec3 w4{};
  return tetvol(w1, w2, w3, w4);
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
