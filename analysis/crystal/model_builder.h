// The model crystal: (2L+1)^3 copies of the cell around a central origin cell.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// For a crystal asks for the number of layers; builds the model and prints the origin-cell index.
void build_model(Console& con, ZarnRun& run);

}  // namespace kz
