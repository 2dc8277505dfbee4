// The cosine of a bond angle A-B-C and its arc cosine in degrees, for the angle and polyhedral
// analyses.
#include "analysis/geometry/bond_geometry.h"

#include <algorithm>
#include <cmath>

#include "Model/free_format.h"
#include "analysis/crystal/linear_algebra.h"
#include "analysis/crystal/dist3.h"

namespace kz {
namespace {
constexpr float kDegreesPerRadian = 57.29578f;  // 180/pi in single precision
constexpr float kCosineWarning = 1.01f;         // |cos| beyond this is reported before clamping
}  // namespace

bool bond_cosine(const Vec3& b, const Vec3& a, const Vec3& c, float& cosine) {
  Vec3 b_to_a{};
  Vec3 b_to_c{};
  vec_diff(b, a, b_to_a);
  vec_diff(b, c, b_to_c);
  const float lengths = dist3(b, a) * dist3(b, c);
  if (lengths == 0.0f) return false;
  cosine = dot3(b_to_a, b_to_c) / lengths;
  return true;
}

float clamp_cosine(float cosine) { return cosine < -1.0f ? -1.0f : std::min(cosine, 1.0f); }

float clamp_cosine_warned(std::ostream& out, float cosine) {
  if (cosine > 1.0f) {
    if (cosine > kCosineWarning) write_free(out, "**WARNING: cos(theta).gt.1.0 encountered");
    return 1.0f;
  }
  if (cosine < -1.0f) {
    if (cosine < -kCosineWarning) write_free(out, "**WARNING: cos(theta).lt.-1.0 encountered");
    return -1.0f;
  }
  return cosine;
}

float acos_deg_single(float cosine) { return std::acos(cosine) * kDegreesPerRadian; }

}  // namespace kz
