// Neighbour lists of model atoms within a bond-length range, shared by the angle and polyhedral
// analyses.
#pragma once
#include "Model/console.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/geometry/neighbour_state.h"
#include "analysis/search/search_method.h"

namespace kz {

// Asks for the bond-length range by `option` (1: maximum only, minimum 0; 2: minimum and
// maximum; 3: not programmed, the range stays; any other: "illegal option" and a stop,
// status 1), then fills `lists` for the model atoms first..last: the neighbours of atom i
// are the other model atoms whose distance (dist3) from it lies in rmin..rmax,
// both ends included, in increasing index order, found by `search`. An atom with more
// than kMaxNeighbours neighbours is named, and the range is asked again (option 1: the
// maximum; else both) until every list fits. The lists of other atoms stay as they were.
void neighbour_lists(Console& con, const ModelAtoms& model, const PairSearch& search,
                     NeighbourLists& lists, int first, int last, int option);

}  // namespace kz
