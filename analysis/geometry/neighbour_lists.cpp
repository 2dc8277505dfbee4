// Neighbour lists of model atoms within a bond-length range, shared by the angle and polyhedral
// analyses.
#include "analysis/geometry/neighbour_lists.h"

#include <cstddef>
#include <vector>

#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/prompts.h"
#include "Model/run_stop.h"
#include "analysis/search/pair_search.h"

namespace kz {
namespace {

void ask_range(Console& con, NeighbourLists& lists, int option) {
  if (option == 1) {
    lists.rmin = 0.0f;
  } else {
    get_param2(con, lists.rmin, "minimum bond length for coordination");
  }
  get_param2(con, lists.rmax, "maximum bond length for coordination");
}

// The neighbours of the origin atoms: every other model atom at a distance in rmin..rmax,
// in model order, written into the lists. Stops at the first atom whose neighbours do not
// fit in a list, after naming it (its list and those after it are then incomplete).
class NeighbourSearch {
 public:
  using Item = int;  // model index of a neighbour
  static constexpr bool kModelOrder = true;
  static int model_index(int k) { return k; }

  NeighbourSearch(Console& con, const ModelAtoms& model, NeighbourLists& lists)
      : con_(con), model_(model), lists_(lists), rmin_(lists.rmin), rmax_(lists.rmax) {}

  void keep(int i, int k, float d, std::vector<int>& kept) const {
    if (k != i && rmin_ <= d && d <= rmax_) kept.push_back(k);
  }

  bool take(int i, Span<int> found) {
    auto& row = lists_.table[static_cast<std::size_t>(i - 1)];
    int& count = lists_.counts[static_cast<std::size_t>(i - 1)];
    row.fill(0);
    count = 0;
    if (found.size() > static_cast<std::size_t>(kMaxNeighbours)) {
      con_.out << " Atom " << fmt_i0(model_.cell_atom(i)) << " has "
               << fmt_i0(static_cast<long long>(found.size())) << " neighbours: at most "
               << fmt_i0(kMaxNeighbours) << " are allowed, give a smaller range\n";
      complete_ = false;
      return false;
    }
    for (const int j : found) row[static_cast<std::size_t>(count++)] = j;
    return true;
  }

  bool complete() const { return complete_; }

 private:
  Console& con_;
  const ModelAtoms& model_;
  NeighbourLists& lists_;
  float rmin_, rmax_;
  bool complete_ = true;
};

// Fills the lists of first..last; returns false after naming the first atom whose
// neighbours do not fit in a list.
bool fill_lists(Console& con, const ModelAtoms& model, const PairSearch& search,
                NeighbourLists& lists, int first, int last) {
  std::vector<int> origins;
  for (int i = first; i <= last; ++i) origins.push_back(i);
  NeighbourSearch visitor(con, model, lists);
  // rmin <= d <= rmax holds only for d <= rmax.
  search_pairs(search, model.pos, origins, lists.rmax, visitor);
  return visitor.complete();
}

}  // namespace

void neighbour_lists(Console& con, const ModelAtoms& model, const PairSearch& search,
                     NeighbourLists& lists, int first, int last, int option) {
  if (option == 1 || option == 2) {
    ask_range(con, lists, option);
  } else if (option == 3) {
    write_free(con.out, "This option not yet programmed");
  } else {
    write_free(con.out, "illegal option");
    throw ProgramStop{kExitError};
  }
  const std::size_t natmod = static_cast<std::size_t>(model.count());
  if (lists.counts.size() < natmod) {
    lists.counts.resize(natmod, 0);
    lists.table.resize(natmod, std::array<int, kMaxNeighbours>{});
  }
  for (;;) {
    write_free(con.out, "Calculating nearest neighbour info...");
    if (fill_lists(con, model, search, lists, first, last)) return;
    ask_range(con, lists, option == 1 ? 1 : 2);
  }
}

}  // namespace kz
