// Cosine, sine and arc cosine of angles in degrees, single precision.
#include "Model/degree_trig.h"

#include <cmath>

namespace kz {

namespace {

// The angle's remainder modulo 360 degrees, exact in double.
double reduced(float deg) { return std::fmod(static_cast<double>(deg), 360.0); }

}  // namespace

float cos_deg(float deg) {
  const double r = reduced(deg);
  if (r == 0.0) return 1.0f;
  if (r == 90.0 || r == -270.0 || r == 270.0 || r == -90.0) return 0.0f;
  if (r == 180.0 || r == -180.0) return -1.0f;
  return static_cast<float>(std::cos(r * M_PI / 180.0));
}

// Not the cosine of deg - 90 in single precision: that difference is rounded for angles
// below 45 or above 180 degrees, and the sine with it.
float sin_deg(float deg) {
  const double r = reduced(deg);
  if (r == 0.0 || r == 180.0 || r == -180.0) return 0.0f;
  if (r == 90.0 || r == -270.0) return 1.0f;
  if (r == 270.0 || r == -90.0) return -1.0f;
  return static_cast<float>(std::sin(r * M_PI / 180.0));
}

float acos_deg(float c) {
  if (c > 1.0f) c = 1.0f;
  if (c < -1.0f) c = -1.0f;
  return static_cast<float>(std::acos(static_cast<double>(c)) * 180.0 / M_PI);
}

}  // namespace kz
