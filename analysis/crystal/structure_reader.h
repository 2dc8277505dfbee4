// Reading the .zarn structure file into the cell tables.
#pragma once
#include <istream>
#include <string>

#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Reads and checks the structure file `name`, open on `file`, into the cell tables (a bad
// file stops the run). The messages name the file `name`.
void read_structure_file(Console& con, std::istream& file, const std::string& name,
                         ZarnRun& run);

}  // namespace kz
