// One pair search with two implementations: the plain loop (the reference) and the grid on threads.
#pragma once
#include <cmath>
#include <vector>

#include "analysis/crystal/vec3.h"
#include "analysis/search/grid_pair_search.h"
#include "analysis/search/plain_pair_search.h"
#include "analysis/search/search_method.h"

namespace kz {

// A pair search visits the pairs (i, k) of every origin atom i (model index) of `origins`
// with every model atom k = 1..positions.size(), i itself included, where d is
// dist3 of their positions. A Visitor says what a pair is worth and takes the
// kept pairs of one origin at a time:
//
//   using Item = ...;                  what keep makes of a kept pair
//   static constexpr bool kModelOrder  whether take needs the items in increasing k
//   static int model_index(const Item&)  k of an item (needed with kModelOrder only)
//   void keep(int i, int k, float d, std::vector<Item>& kept) const
//       appends the pair's item to `kept` if the pair is kept, and does nothing else. It
//       may be called on any thread, in any order, for any pair. It must keep no pair
//       where d > reach or d is NaN: that is what lets the grid pass over the atoms
//       beyond the reach. (An item written field by field into kept.emplace_back() goes
//       straight to the vector; one built apart and copied in goes through memory, and
//       reading it back whole stalls the loop.)
//   bool take(int i, Span<Item> items)
//       on the calling thread, for every origin in the order of `origins`, with the items
//       of its kept pairs (in increasing k with kModelOrder, in some order otherwise);
//       false stops the search (no later origin is taken).
//
// The plain loop meets the pairs in the written order, origins in order and k = 1..n
// ascending; the grid hands take the plain loop's items (in its order where kModelOrder
// asks for it), so that every result is the same bits. A reach that is not finite gives
// the plain loop.
template <class Visitor>
void search_pairs(const PairSearch& search, const std::vector<Vec3>& positions,
                  const std::vector<int>& origins, double reach, Visitor& visitor) {
  if (search.method == PairSearch::Method::kPlainLoop || !std::isfinite(reach)) {
    plain_pair_search(positions, origins, visitor);
  } else {
    grid_pair_search(positions, origins, reach, search.threads, visitor,
                     search.start ? *search.start : ThreadStarter());
  }
}

}  // namespace kz
