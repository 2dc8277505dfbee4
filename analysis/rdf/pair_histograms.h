// The distribution-function step: its questions, the pair histograms and the total
// neutron function, in the order the user meets them.
#pragma once
#include "Model/console.h"
#include "analysis/rdf/rdf_result.h"
#include "analysis/run_state.h"

namespace kz {

// Asks for the range, bin width, minimum distance and normalisation, accumulates the
// pair histograms of the origin cell's atoms and, on request, asks for the scattering
// lengths and sums the total neutron function (npoints+1 bins, the last 0).
RdfResult pair_histograms(Console& con, const ZarnRun& run);

}  // namespace kz
