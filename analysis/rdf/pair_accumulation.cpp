// The pair histograms' sums: every origin atom against every other model atom, binned by distance.
#include "analysis/rdf/pair_accumulation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "analysis/capacities.h"
#include "analysis/search/pair_search.h"

namespace kz {
namespace {

// The item of a pair closer than rmin: counted nowhere, it raises the below-minimum flag.
// Its top bit is set, and no bin's is: the histograms hold fewer than 2^31 values.
constexpr std::uint32_t kBelowMinimum = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kTopBit = std::uint32_t{1} << 31;
static_assert(std::size_t{kMaxTypes} * kMaxTypes * (kMaxRdfPoints + 1) < kTopBit,
              "every bin's offset fits in 31 bits");

// Where the pairs of the histograms go: the bin of a pair within the rows of its origin's
// type, and the rows themselves.
class Bins {
 public:
  Bins(const PairLoop& loop, PairHistograms& hist)
      : model_(loop.model),
        rmin_(loop.settings.rmin),
        dr_(loop.settings.dr),
        // The bin test is made on the quotient, before any conversion to an integer: the
        // quotient is below npoints exactly when its integer part is.
        bins_(static_cast<float>(loop.settings.npoints)),
        row_(static_cast<std::size_t>(hist.npoints) + 1),
        hist_(hist) {}

  // Whether the pair (u, k) at distance d counts or raises the flag; `offset` receives its
  // bin within the rows of u's type, or kBelowMinimum.
  bool bin(int u, int k, float d, std::uint32_t& offset) const {
    if (k == u) return false;
    if (d < rmin_) {
      offset = kBelowMinimum;
      return true;
    }
    const float bin = d / dr_;
    if (!(bin < bins_)) return false;
    const int q = model_.type[static_cast<std::size_t>(k - 1)];
    offset = static_cast<std::uint32_t>(static_cast<std::size_t>(q - 1) * row_ +
                                        static_cast<std::size_t>(bin));
    return true;
  }

  int type(int u) const { return model_.type[static_cast<std::size_t>(u - 1)]; }
  // The rows (p, q, m) of u's type p, q = 1..ntypes.
  float* rows(int u) {
    return &hist_.values[static_cast<std::size_t>(type(u) - 1) * hist_.ntypes * row_];
  }

 private:
  const ModelAtoms& model_;
  float rmin_, dr_, bins_;
  std::size_t row_;
  PairHistograms& hist_;
};

// Without weighting: every pair of origin u adds norm_factor(p), so a bin's value depends
// only on how many pairs reach it, and the items, bins alone, may come in any order.
class CountedPairs {
 public:
  using Item = std::uint32_t;  // bin within the origin type's rows, or kBelowMinimum
  static constexpr bool kModelOrder = false;

  CountedPairs(const PairLoop& loop, PairHistograms& hist) : loop_(loop), bins_(loop, hist) {}

  void keep(int u, int k, float d, std::vector<Item>& kept) const {
    std::uint32_t offset = 0;
    if (bins_.bin(u, k, d, offset)) kept.push_back(offset);
  }

  bool take(int u, Span<Item> offsets) {
    if (loop_.progress) loop_.progress(loop_.model.cell_atom(u));
    float* const rows = bins_.rows(u);
    const float factor = loop_.norm_factor[static_cast<std::size_t>(bins_.type(u) - 1)];
    // One pass that ORs the items together (vectorised) tells whether any is the flag's;
    // only then is each item tested. The pass also brings the items into the cache, which
    // the adds, one bin after another, would otherwise wait for.
    Item any = 0;
    for (const Item offset : offsets) any |= offset;
    if ((any & kTopBit) == 0) {
      for (const Item offset : offsets) rows[offset] += factor;
      return true;
    }
    for (const Item offset : offsets) {
      if (offset == kBelowMinimum)
        below_minimum_ = true;
      else
        rows[offset] += factor;
    }
    return true;
  }

  bool below_minimum() const { return below_minimum_; }

 private:
  const PairLoop& loop_;
  Bins bins_;
  bool below_minimum_ = false;
};

// A counted pair with weighting: partner, bin within the origin type's rows (or
// kBelowMinimum), contribution.
struct WeightedHit {
  int k;
  std::uint32_t offset;
  float contribution;
};

// With weighting: each pair adds its own contribution, so the items reach the bins in
// model order.
class WeightedPairs {
 public:
  using Item = WeightedHit;
  static constexpr bool kModelOrder = true;
  static int model_index(const Item& hit) { return hit.k; }

  WeightedPairs(const PairLoop& loop, PairHistograms& hist) : loop_(loop), bins_(loop, hist) {
    const auto weight_of = [&](int k) {
      return loop.weights[static_cast<std::size_t>(loop.model.cell_atom(k) - 1)];
    };
    weight_.reserve(static_cast<std::size_t>(loop.model.count()));
    for (int k = 1; k <= loop.model.count(); ++k) weight_.push_back(weight_of(k));
    for (int u = loop.first_origin; u <= loop.last_origin; ++u)
      origin_scale_.push_back(weight_of(u) *
                              loop.norm_factor[static_cast<std::size_t>(bins_.type(u) - 1)]);
  }

  void keep(int u, int k, float d, std::vector<Item>& kept) const {
    std::uint32_t offset = 0;
    if (!bins_.bin(u, k, d, offset)) return;
    WeightedHit& hit = kept.emplace_back();
    hit.k = k;
    hit.offset = offset;
    hit.contribution = origin_scale_[static_cast<std::size_t>(u - loop_.first_origin)] *
                       weight_[static_cast<std::size_t>(k - 1)];
  }

  bool take(int u, Span<Item> hits) {
    if (loop_.progress) loop_.progress(loop_.model.cell_atom(u));
    float* const rows = bins_.rows(u);
    for (const Item& hit : hits) {
      if (hit.offset == kBelowMinimum)
        below_minimum_ = true;
      else
        rows[hit.offset] += hit.contribution;
    }
    return true;
  }

  bool below_minimum() const { return below_minimum_; }

 private:
  const PairLoop& loop_;
  Bins bins_;
  std::vector<float> weight_;  // the weight of model atom k, its cell atom's, at weight_[k-1]
  // weights[iu-1] * norm_factor[p-1] of origin u at origin_scale_[u - first_origin]: the
  // first product of every contribution of u, rounded as in the contribution itself.
  std::vector<float> origin_scale_;
  bool below_minimum_ = false;
};

template <class Visitor>
bool sum_pairs(const PairLoop& loop, const PairSearch& search, double reach,
               PairHistograms& hist) {
  std::vector<int> origins;
  for (int u = loop.first_origin; u <= loop.last_origin; ++u) origins.push_back(u);
  Visitor visitor(loop, hist);
  search_pairs(search, loop.model.pos, origins, reach, visitor);
  return visitor.below_minimum();
}

}  // namespace

bool accumulate_pairs(const PairLoop& loop, const PairSearch& search, PairHistograms& hist) {
  const PairLoopSettings& s = loop.settings;
  // With dr > 0, d/dr < npoints in single precision implies d < npoints x dr (exact in
  // double), and d < rmin implies itself: no pair beyond the larger of the two counts.
  // Without a positive bin width no reach bounds the pairs.
  double reach = std::numeric_limits<double>::infinity();
  if (s.dr > 0.0f)
    reach = std::max(static_cast<double>(s.npoints) * static_cast<double>(s.dr),
                     static_cast<double>(s.rmin));
  if (s.weighting_mode == 0) return sum_pairs<CountedPairs>(loop, search, reach, hist);
  return sum_pairs<WeightedPairs>(loop, search, reach, hist);
}

}  // namespace kz
