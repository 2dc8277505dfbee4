// The .coords file: the model crystal's atoms with their types and Cartesian positions.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Writes the model coordinates to base name + ".coords". A file that cannot be created
// is reported and not written; one whose writing fails ends the run (RunTimeError).
void write_coords(Console& con, ZarnRun& run);

}  // namespace kz
