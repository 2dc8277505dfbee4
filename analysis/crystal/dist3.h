// The distance between two points in single precision: the one routine of every analysis.
#pragma once
#include <cmath>

#include "analysis/crystal/vec3.h"

namespace kz {

// The single-precision square root of dx*dx + dy*dy + dz*dz, summed in that order, the
// differences taken component by component. The sign of a difference does not change
// its square, so the distance from a to b and from b to a are the same bits. Every pair
// search, the plain loop and the grid, and every geometry routine computes its distances
// here, so that the searches agree bit for bit.
inline float dist3(float ax, float ay, float az, float bx, float by, float bz) {
  const float dx = ax - bx, dy = ay - by, dz = az - bz;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline float dist3(const Vec3& a, const Vec3& b) {
  return dist3(a[0], a[1], a[2], b[0], b[1], b[2]);
}

}  // namespace kz
