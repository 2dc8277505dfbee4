// The cosine of a bond angle A-B-C and its arc cosine in degrees, for the angle and polyhedral
// analyses.
#pragma once
#include <ostream>

#include "analysis/crystal/vec3.h"

namespace kz {

// cos of the angle at b between the bonds to a and to c: ((a-b).(c-b)) / (|a-b| |c-b|),
// unclamped. False, with `cosine` untouched, when the product of the two bond lengths
// is 0 (an atom on the central atom): the angle is then undefined.
bool bond_cosine(const Vec3& b, const Vec3& a, const Vec3& c, float& cosine);

// A cosine brought into -1..1 without a message (rounding of single precision).
float clamp_cosine(float cosine);
// The same, with a warning line on `out` when the cosine lies beyond 1.01 or -1.01.
float clamp_cosine_warned(std::ostream& out, float cosine);

// The arc cosine in degrees of a cosine already clamped to -1..1, in single precision:
// the float arc cosine times 57.29578f, two roundings. Every bond angle of the angle and
// polyhedral analyses comes from it. It is not Model's acos_deg (double arithmetic,
// rounded once, for the cell angles): the two differ in the last bit for about one
// cosine in twenty, which can change the seventh printed digit of an angle (cosine
// 0.125000209: 82.81924 here, 82.81923 there).
float acos_deg_single(float cosine);

}  // namespace kz
