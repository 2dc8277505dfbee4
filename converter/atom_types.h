// Element ordering list, atom types and weights (stops the run when no type is found).
#pragma once
#include "Model/console.h"
#include "converter/run_state.h"

namespace kz {

void make_atom_types(Console& con, ConverterRun& run);

}  // namespace kz
