// The partners of origin atoms at an accepted distance, for the distance analysis.
#include "analysis/geometry/distance_search.h"

#include <cmath>

#include "analysis/search/pair_search.h"

namespace kz {
namespace {

// The pairs at a distance within half_width of the centre, in model order.
class RangePartners {
 public:
  using Item = Partner;
  static constexpr bool kModelOrder = true;
  static int model_index(const Partner& p) { return p.index; }

  RangePartners(float centre, float half_width, const PartnerTake& take)
      : centre_(centre), half_width_(half_width), take_(take) {}

  void keep(int, int k, float d, std::vector<Partner>& kept) const {
    if (!(std::fabs(d - centre_) < half_width_)) return;
    Partner& p = kept.emplace_back();
    p.index = k;
    p.d = d;
  }

  bool take(int i, Span<Partner> partners) { return take_(i, partners); }

 private:
  float centre_, half_width_;
  const PartnerTake& take_;
};

}  // namespace

void partners_in_range(const PairSearch& search, const ModelAtoms& model,
                       const std::vector<int>& origins, float centre, float half_width,
                       const PartnerTake& take) {
  // |d - centre| < half_width in single precision implies d < centre + half_width.
  const double reach = static_cast<double>(centre) + static_cast<double>(half_width);
  RangePartners visitor(centre, half_width, take);
  search_pairs(search, model.pos, origins, reach, visitor);
}

}  // namespace kz
