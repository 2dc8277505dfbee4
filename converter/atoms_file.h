// The .atm input file for the outside program ATOMS.
#pragma once
#include "Model/console.h"
#include "converter/run_state.h"

namespace kz {

void write_atoms_file(Console& con, ConverterRun& run);

}  // namespace kz
