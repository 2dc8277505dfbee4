// Distance and bond-valence analysis, one numbered .ana file per pass.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Runs passes of the distance and bond-valence analysis until the user declines another.
void distance_analysis(Console& con, ZarnRun& run);

}  // namespace kz
