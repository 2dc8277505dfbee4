// The partners of one origin atom: every model atom at an accepted distance, in index order.
#include "analysis/geometry/distance_search.h"

#include <cmath>

#include "analysis/crystal/pair_distance.h"

namespace kz {

void find_partners(const ModelAtoms& model, int i, float centre, float half_width,
                   std::vector<Partner>& partners) {
  partners.clear();
  const Vec3& o = model.pos[static_cast<std::size_t>(i - 1)];
  for (int j = 1; j <= model.count; ++j) {
    const Vec3& p = model.pos[static_cast<std::size_t>(j - 1)];
    const float d = pair_distance(p, o);
    if (std::fabs(d - centre) < half_width) partners.push_back(Partner{j, d});
  }
}

}  // namespace kz
