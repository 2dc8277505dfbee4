// The decimals of fractional coordinates, raised when generated positions need them.
#include "converter/position_decimals.h"

#include <cmath>

namespace kz {

namespace {

// Decimals given to coordinates that the input's decimals cannot show.
constexpr int kStructureFileDecimals = 4;
// Largest difference from the rounded value that still counts as exact: well above the
// rounding of single-precision coordinates in [0,1) (about 6E-8), well below 0.5E-4.
constexpr double kExact = 1.0e-6;

bool exact_at(float value, int decimals) {
  const double v = value;
  const double scale = std::pow(10.0, decimals);
  return std::fabs(v - std::nearbyint(v * scale) / scale) <= kExact;
}

}  // namespace

void raise_nd_for_positions(const std::vector<AtomEntry>& atom_list, std::size_t first,
                            int& nd) {
  if (nd >= kStructureFileDecimals) return;
  for (std::size_t i = first; i < atom_list.size(); ++i) {
    const AtomEntry& p = atom_list[i];
    if (!exact_at(p.x, nd) || !exact_at(p.y, nd) || !exact_at(p.z, nd)) {
      nd = kStructureFileDecimals;
      return;
    }
  }
}

}  // namespace kz
