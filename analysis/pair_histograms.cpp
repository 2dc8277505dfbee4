// Pair histograms of every ordered pair of types and the total neutron distribution function.
#include "analysis/pair_histograms.h"

namespace kz {

// Not built yet: the run passes over this step.
void pair_histograms(Console&, ZarnRun&) {}

}  // namespace kz
