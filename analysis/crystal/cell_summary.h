// The cell summary: counts, fractions, geometry, volume, densities, re-boxing and spacings.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Prints the cell summary; for a crystal completes the positions, offers to re-box the atoms outside the cell and prints d100, d010, d001 and the cell diagonals.
void cell_summary(Console& con, ZarnRun& run);

}  // namespace kz
