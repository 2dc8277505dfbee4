// Reading the .zarn structure file into what the file says.
#pragma once
#include <istream>
#include <string>

#include "Model/console.h"
#include "analysis/crystal/structure_file.h"

namespace kz {

// Reads and checks the structure file open on `in` (a bad file stops the run); the
// messages name it `name`. The atoms' types are checked by the cell summary.
StructureFile read_structure_file(Console& con, std::istream& in, const std::string& name);

}  // namespace kz
