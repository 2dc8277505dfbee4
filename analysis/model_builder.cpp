// The model crystal: (2L+1)^3 copies of the cell around a central origin cell.
#include "analysis/model_builder.h"

namespace kz {

// Not built yet: the run passes over this step.
void build_model(Console&, ZarnRun&) {}

}  // namespace kz
