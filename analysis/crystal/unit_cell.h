// The unit cell as the cell summary completes it (unit_cell): data only.
#pragma once
#include <array>

#include "analysis/crystal/vec3.h"

namespace kz {

// The edges, angles and vectors scaled, and the geometry derived from them; all 0 for a
// molecule.
struct UnitCell {
  float a = 0.0f, b = 0.0f, c = 0.0f;              // edges, Angstrom
  float alpha = 0.0f, beta = 0.0f, gamma = 0.0f;   // angles, degrees
  std::array<float, 3> cosines{0, 0, 0};           // cos alpha, beta, gamma
  std::array<float, 3> sines{0, 0, 0};             // sin alpha, beta, gamma
  std::array<Vec3, 3> vectors{};                   // A, B, C (Cartesian, Angstrom)
  float delta = 0.0f;
  float sqrt_delta = 0.0f;
  float volume = 0.0f;                             // (A x B) . C, cubic Angstrom
  float number_density = 0.0f;                     // atoms per cubic Angstrom
  float weighted_number_density = 0.0f;
  float d100 = 0.0f, d010 = 0.0f, d001 = 0.0f;     // interplanar spacings, Angstrom
  std::array<Vec3, 4> diagonals{};                 // A+B+C, -A+B+C, A-B+C, A+B-C
  std::array<float, 4> diagonal_lengths{0, 0, 0, 0};
  float dmin = 0.0f;  // smallest of d100, d010, d001: maximum reliable r per layer
  float dmax = 0.0f;  // longest body diagonal
};

}  // namespace kz
