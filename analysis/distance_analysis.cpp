// Distance and bond-valence analysis, one numbered .ana file per pass.
#include "analysis/distance_analysis.h"

namespace kz {

// Not built yet: the run passes over this step.
void distance_analysis(Console&, ZarnRun&) {}

}  // namespace kz
