// Neighbour lists of model atoms within a bond-length range, shared by the angle and polyhedral
// analyses.
#include "analysis/geometry/neighbour_lists.h"

#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/prompts.h"
#include "Model/run_stop.h"
#include "analysis/crystal/pair_distance.h"
#include "analysis/search/partner_search.h"
#include "analysis/run_state.h"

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

// Fills the lists of first..last; returns false after naming the first atom whose
// neighbours do not fit in a list (its list and those after it are then incomplete).
bool fill_lists(Console& con, const ZarnRun& run, NeighbourLists& lists, int first, int last) {
  bool complete = true;
  neighbour_search(run.model.pos, first, last, lists.rmin, lists.rmax, (run.search.method == PairSearch::Method::kPlainLoop ? 0 : run.search.threads),
                   [&](int i, const std::vector<Partner>& found) {
                     auto& row = lists.table[static_cast<std::size_t>(i - 1)];
                     int& count = lists.counts[static_cast<std::size_t>(i - 1)];
                     row.fill(0);
                     count = 0;
                     if (found.size() > static_cast<std::size_t>(kMaxNeighbours)) {
                       const int cell_atom = run.model.cell_atom(i);
                       con.out << " Atom " << fmt_i0(cell_atom) << " has "
                               << fmt_i0(static_cast<int>(found.size()))
                               << " neighbours: at most " << fmt_i0(kMaxNeighbours)
                               << " are allowed, give a smaller range\n";
                       complete = false;
                       return false;
                     }
                     for (const Partner& j : found) row[static_cast<std::size_t>(count++)] = j.index;
                     return true;
                   });
  return complete;
}

}  // namespace

void neighbours_in_range(const std::vector<Vec3>& pos, int natmod, int i, float rmin, float rmax,
                         std::vector<int>& found) {
  found.clear();
  const Vec3& centre = pos[static_cast<std::size_t>(i - 1)];
  for (int j = 1; j <= natmod; ++j) {
    if (j == i) continue;
    const float d = pair_distance(centre, pos[static_cast<std::size_t>(j - 1)]);
    if (rmin <= d && d <= rmax) found.push_back(j);
  }
}

void neighbour_search(const std::vector<Vec3>& pos, int first, int last, float rmin, float rmax,
                      int threads,
                      const std::function<bool(int, const std::vector<Partner>&)>& take,
                      const ThreadStarter& start) {
  if (threads < 1) {
    std::vector<int> found;
    std::vector<Partner> partners;
    for (int i = first; i <= last; ++i) {
      neighbours_in_range(pos, static_cast<int>(pos.size()), i, rmin, rmax, found);
      partners.clear();
      for (int j : found) partners.push_back(Partner{j, 0.0f});
      if (!take(i, partners)) return;
    }
    return;
  }
  std::vector<int> origins;
  for (int i = first; i <= last; ++i) origins.push_back(i);
  // rmin <= d <= rmax holds only for d <= rmax.
  partner_lists(
      pos, origins, rmax, threads,
      [&](int i, int k, float d) { return k != i && rmin <= d && d <= rmax; }, take, start);
}

void neighbour_lists(Console& con, ZarnRun& run, int first, int last, int option) {
  NeighbourLists& lists = run.neighbours;
  if (option == 1 || option == 2) {
    ask_range(con, lists, option);
  } else if (option == 3) {
    write_free(con.out, "This option not yet programmed");
  } else {
    write_free(con.out, "illegal option");
    throw ProgramStop{kExitError};
  }
  const std::size_t natmod = static_cast<std::size_t>(run.model.count);
  if (lists.counts.size() < natmod) {
    lists.counts.resize(natmod, 0);
    lists.table.resize(natmod, std::array<int, kMaxNeighbours>{});
  }
  for (;;) {
    write_free(con.out, "Calculating nearest neighbour info...");
    if (fill_lists(con, run, lists, first, last)) return;
    ask_range(con, lists, option == 1 ? 1 : 2);
  }
}

}  // namespace kz
