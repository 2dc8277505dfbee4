// The partners of origin atoms at an accepted distance, for the distance analysis.
#pragma once
#include <functional>
#include <vector>

#include "analysis/geometry/partner.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/search/search_method.h"
#include "analysis/search/span.h"

namespace kz {

// Receives the partners of one origin atom; returns false to stop the search.
using PartnerTake = std::function<bool(int i, Span<Partner> partners)>;

// take(i, partners) for each origin atom i of `origins` in order, with every model atom
// j = 1..natmod, i itself included, whose distance d = dist3 from model atom i
// satisfies |d - centre| < half_width, in increasing j, each with its d. Searched by
// `search`: the plain loop and the grid give the same atoms and the same bits.
void partners_in_range(const PairSearch& search, const ModelAtoms& model,
                       const std::vector<int>& origins, float centre, float half_width,
                       const PartnerTake& take);

}  // namespace kz
