// The total neutron distribution function: the pair histograms weighted by fractions and
// coherent scattering lengths.
#pragma once
#include <vector>

#include "analysis/rdf/rdf_result.h"

namespace kz {

// total(m), m = 0..npoints-1, = sum over p then q (1..ntypes) of
// 0.01 x b(p) x c(p) x hist(p, q, m) x b(q), in single precision in that order (0.01 turns
// fm^2 into barns). b and c hold the types' scattering lengths (fm) and fractions, type t
// at t-1. The result has npoints+1 bins; bin npoints stays 0.
std::vector<float> total_rdf(const PairHistograms& hist, const std::vector<float>& b,
                             const std::vector<float>& c);

}  // namespace kz
