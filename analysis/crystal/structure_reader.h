// Reading the .zarn structure file into the cell tables.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Reads and checks the structure file into the cell tables (a bad file stops the run).
void read_structure_file(Console& con, ZarnRun& run);

}  // namespace kz
