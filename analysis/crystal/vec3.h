// A point or vector of three single-precision components (x, y, z), and the 3-by-3 matrix.
#pragma once
#include <array>

namespace kz {

using Vec3 = std::array<float, 3>;

// A 3-by-3 matrix stored column by column: element (row i, column j), 1-based, is
// m[(j-1)*3 + (i-1)]. The cell matrix holds the vectors A, B, C in columns 1, 2, 3.
using Mat3 = std::array<float, 9>;

}  // namespace kz
