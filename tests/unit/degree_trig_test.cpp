// Cosine, sine and arc cosine of angles in degrees: exact right angles, and no rounding of
// the angle on the way.
#include "Model/degree_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kz {
namespace {

// The single-precision value nearest to the double-precision result for the float angle.
float nearest_sin(float deg) { return static_cast<float>(std::sin(deg * M_PI / 180.0)); }
float nearest_cos(float deg) { return static_cast<float>(std::cos(deg * M_PI / 180.0)); }

TEST(DegreeTrig, ValuesOfTheAngleAsGiven) {
  // Angles below 45 and above 180 degrees, where deg - 90 is not exact in float.
  for (float deg : {10.123f, 30.0001f, 1.0e-3f, 44.9999f, 200.7f, 359.99f, -33.3f, 123.456f}) {
    SCOPED_TRACE(deg);
    EXPECT_EQ(sin_deg(deg), nearest_sin(deg));
    EXPECT_EQ(cos_deg(deg), nearest_cos(deg));
  }
}

TEST(DegreeTrig, RightAnglesAreExact) {
  struct Case {
    float deg, cos, sin;
  };
  const std::vector<Case> cases = {
      {0.0f, 1.0f, 0.0f},    {90.0f, 0.0f, 1.0f},   {180.0f, -1.0f, 0.0f},
      {270.0f, 0.0f, -1.0f}, {-90.0f, 0.0f, -1.0f}, {450.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deg);
    EXPECT_EQ(cos_deg(c.deg), c.cos);
    EXPECT_EQ(sin_deg(c.deg), c.sin);
  }
}

TEST(DegreeTrig, ArcCosineClampsRoundingAndKeepsNaN) {
  EXPECT_EQ(acos_deg(1.0000001f), 0.0f);
  EXPECT_EQ(acos_deg(-1.0000001f), 180.0f);
  EXPECT_EQ(acos_deg(0.0f), 90.0f);
  EXPECT_TRUE(std::isnan(acos_deg(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace kz
