// The partners of one origin atom: every model atom at an accepted distance, in index order.
#pragma once
#include <cmath>
#include <vector>

#include "analysis/search/partner_search.h"
#include "analysis/run_state.h"

namespace kz {

// Fills `partners` with every model atom j = 1..natmod, the origin atom i itself included,
// whose distance d from model atom i satisfies |d - centre| < half_width, in increasing j.
// d is the single-precision square root of dx*dx + dy*dy + dz*dz, summed in that order;
// any faster search must accept the same atoms with bit-identical distances. The plain
// loop, kept as the reference of partners_in_range.
void find_partners(const ModelAtoms& model, int i, float centre, float half_width,
                   std::vector<Partner>& partners);

// take(i, partners) for each origin atom i of `origins` in order, with the partners that
// find_partners gives, searched in a grid on `threads` threads started through `start` (0:
// by find_partners).
template <class Take>
void partners_in_range(const ModelAtoms& model, const std::vector<int>& origins, float centre,
                       float half_width, int threads, Take&& take,
                       const ThreadStarter& start = ThreadStarter()) {
  if (threads < 1) {
    std::vector<Partner> partners;
    for (int i : origins) {
      find_partners(model, i, centre, half_width, partners);
      take(i, partners);
    }
    return;
  }
  // |d - centre| < half_width in single precision implies d < centre + half_width.
  const double cutoff = static_cast<double>(centre) + static_cast<double>(half_width);
  partner_lists(
      model.pos, origins, cutoff, threads,
      [&](int, int, float d) { return std::fabs(d - centre) < half_width; },
      [&](int i, const std::vector<Partner>& partners) {
        take(i, partners);
        return true;
      },
      start);
}

}  // namespace kz
