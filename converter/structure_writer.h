// The .zarn structure file writer; every record is echoed on the console first.
#pragma once
#include "Model/console.h"
#include "converter/run_state.h"

namespace kz {

void write_structure_file(Console& con, ConverterRun& run);

}  // namespace kz
