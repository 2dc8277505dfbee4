// Neighbour lists of model atoms within a bond-length range, shared by the angle and polyhedral
// analyses.
#pragma once
#include <functional>
#include <vector>

#include "Model/console.h"
#include "analysis/crystal/vec3.h"
#include "analysis/geometry/partner.h"
#include "analysis/run_state.h"
#include "analysis/search/ordered_parallel.h"

namespace kz {

// The partners of model atom i among model atoms 1..natmod (i itself left out) whose
// distance from it lies in rmin..rmax, both ends included, in increasing index order.
// This is the plain reference search: a faster one must return exactly the same list.
void neighbours_in_range(const std::vector<Vec3>& pos, int natmod, int i, float rmin, float rmax,
                         std::vector<int>& found);

// take(i, found) for i = first..last in order, with the lists that neighbours_in_range
// gives over every model atom, searched in a grid on `threads` threads started through
// `start` (0: by neighbours_in_range); take returns false to stop. Only the indices of the
// entries count.
void neighbour_search(const std::vector<Vec3>& pos, int first, int last, float rmin, float rmax,
                      int threads,
                      const std::function<bool(int, const std::vector<Partner>&)>& take,
                      const ThreadStarter& start = ThreadStarter());

// Asks for the bond-length range by `option` (1: maximum only, minimum 0; 2: minimum and
// maximum; 3: not programmed, the range stays; any other: "illegal option" and a stop,
// status 1), then fills the lists of the model atoms first..last from every model atom.
// An atom with more than kMaxNeighbours neighbours is named, and the range is asked
// again (option 1: the maximum; else both) until every list fits.
void neighbour_lists(Console& con, ZarnRun& run, int first, int last, int option);

}  // namespace kz
