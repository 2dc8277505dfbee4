// Pair histograms of every ordered pair of types and the total neutron distribution function.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Asks for the range, bin width, minimum distance and normalisation, accumulates the pair histograms and, on request, the total neutron function.
void pair_histograms(Console& con, ZarnRun& run);

}  // namespace kz
