// Bringing one fractional coordinate of an atom back into 0..1, moving its Cartesian position along.
#pragma once
#include "analysis/crystal/vec3.h"

namespace kz {

// While x is below 0 adds 1 to it and the translation vector v to `cart`; then while x
// is above 1 subtracts 1 and v. Coordinates within a thousand cells take these steps
// one by one; farther ones are moved by the whole number of cells at once, to the same
// x. A non-finite x is left as it is, and so is its position.
void rebox_coordinate(float& x, Vec3& cart, const Vec3& v);

}  // namespace kz
