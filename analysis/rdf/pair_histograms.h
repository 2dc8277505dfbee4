// The distribution-function step: its questions, the pair histograms and the total
// neutron function, in the order the user meets them.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Asks for the range, bin width, minimum distance and normalisation, accumulates the
// pair histograms of the origin cell's atoms into run.histograms and, on request, the
// total neutron function into run.total_rdf (npoints+1 bins, the last 0). Fills run.rdf,
// the norm_factor and (for the total) the b of every type.
void pair_histograms(Console& con, ZarnRun& run);

}  // namespace kz
