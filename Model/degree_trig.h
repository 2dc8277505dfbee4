// Cosine, sine and arc cosine of angles in degrees, single precision.
#pragma once

namespace kz {

// Cosine and sine of an angle in degrees; whole multiples of 90 degrees give exact
// values, so that a right angle contributes nothing to a cell's metric.
float cos_deg(float deg);
float sin_deg(float deg);
// The angle in degrees (0 to 180) whose cosine is c, computed in double precision and
// rounded once to float; a cosine that rounding has put just outside -1..1 (parallel
// vectors) is taken as -1 or 1. NaN stays NaN. The cell angles from the cell vectors
// take this one. The bond angles are computed in single precision instead
// (acos_deg_single, analysis/geometry/bond_geometry.h): the two give different last bits for
// about one cosine in twenty, and then often a different seventh printed digit, so
// neither can stand in for the other without changing printed angles.
float acos_deg(float c);

}  // namespace kz
