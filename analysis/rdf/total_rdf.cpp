// The total neutron distribution function: the pair histograms weighted by fractions and
// coherent scattering lengths.
#include "analysis/rdf/total_rdf.h"

#include <cstddef>

namespace kz {
namespace {
constexpr float kBarnsPerSquareFm = 0.01f;  // 1 barn = 100 fm^2
}  // namespace

std::vector<float> total_rdf(const PairHistograms& hist, const std::vector<float>& b,
                             const std::vector<float>& c) {
  const int npoints = hist.npoints;
  std::vector<float> total(static_cast<std::size_t>(npoints) + 1, 0.0f);
  for (int m = 0; m < npoints; ++m) {
    float sum = 0.0f;
    for (int p = 1; p <= hist.ntypes; ++p) {
      for (int q = 1; q <= hist.ntypes; ++q) {
        sum = sum + kBarnsPerSquareFm * b[static_cast<std::size_t>(p - 1)] *
                        c[static_cast<std::size_t>(p - 1)] * hist.at(p, q, m) *
                        b[static_cast<std::size_t>(q - 1)];
      }
    }
    total[static_cast<std::size_t>(m)] = sum;
  }
  return total;
}

}  // namespace kz
