// The decimals of fractional coordinates, raised when generated positions need them.
#pragma once
#include <cstddef>
#include <vector>

#include "converter/run_state.h"

namespace kz {

// The decimals that generated positions call for. Coordinates read with few decimals
// (0 and 0.5) can produce positions such as 2/3 or 1/8 that `nd` decimals would move
// (in R-3m, 0.7 for 2/3 is 0.6 A off along a c of 19 A). When any of the positions
// atom_list[first..] differs from its value rounded to `nd` decimals by more than 1.0E-6,
// `nd` is raised to 4, the usual precision of structure files; it is never lowered.
void raise_nd_for_positions(const std::vector<AtomEntry>& atom_list, std::size_t first,
                            int& nd);

}  // namespace kz
