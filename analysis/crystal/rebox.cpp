// Bringing one fractional coordinate of an atom back into 0..1, moving its Cartesian position along.
#include "analysis/crystal/rebox.h"

#include <cmath>

namespace kz {
namespace {

// Beyond this many cells the steps are not taken one by one. Adding 1 to a float stops
// changing it at 2^24, so stepping could never end there; below this limit the steps
// are few and exact.
constexpr float kStepLimit = 1000.0f;

}  // namespace

void rebox_coordinate(float& x, Vec3& cart, const Vec3& v) {
  if (!std::isfinite(x)) return;
  if (std::fabs(x) > kStepLimit) {
    // The number of whole cells n that the steps would take: the result lies in [0,1)
    // for a negative x and in (0,1] for a positive one. x - n is exact in double.
    const double xd = x;
    const double n = xd < 0.0 ? std::floor(xd) : std::ceil(xd) - 1.0;
    x = static_cast<float>(xd - n);
    for (int k = 0; k < 3; ++k)
      cart[k] = static_cast<float>(static_cast<double>(cart[k]) - n * static_cast<double>(v[k]));
  }
  while (x < 0.0f) {
    x += 1.0f;
    for (int k = 0; k < 3; ++k) cart[k] += v[k];
  }
  while (x > 1.0f) {
    x -= 1.0f;
    for (int k = 0; k < 3; ++k) cart[k] -= v[k];
  }
}

}  // namespace kz
