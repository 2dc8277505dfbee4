// The reference pair search: every origin atom against every model atom, in the written order.
#pragma once
#include <cstddef>
#include <vector>

#include "analysis/crystal/dist3.h"
#include "analysis/crystal/vec3.h"
#include "analysis/search/span.h"

namespace kz {

// search_pairs (pair_search.h) by the plain loop: for each origin i in order, every model
// atom k = 1..positions.size() in increasing order, then take(i, items).
template <class Visitor>
void plain_pair_search(const std::vector<Vec3>& positions, const std::vector<int>& origins,
                       Visitor& visitor) {
  using Item = typename Visitor::Item;
  const int n = static_cast<int>(positions.size());
  const Vec3* const pos = positions.data();
  std::vector<Item> items;
  for (const int i : origins) {
    const Vec3 p = pos[i - 1];
    items.clear();
    for (int k = 1; k <= n; ++k) {
      visitor.keep(i, k, dist3(p, pos[k - 1]), items);
    }
    if (!visitor.take(i, Span<Item>(items))) return;
  }
}

}  // namespace kz
