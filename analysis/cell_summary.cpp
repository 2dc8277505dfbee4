// The cell summary: counts, fractions, geometry, volume, densities, re-boxing and spacings.
#include "analysis/cell_summary.h"

namespace kz {

// Not built yet: the run passes over this step.
void cell_summary(Console&, ZarnRun&) {}

}  // namespace kz
