// Mean-square displacements per atom type and pair, and the .urms file (CIF input).
#pragma once
#include "Model/console.h"
#include "converter/run_state.h"

namespace kz {

void displacement_step(Console& con, ConverterRun& run);

}  // namespace kz
