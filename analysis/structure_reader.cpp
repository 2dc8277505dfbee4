// Reading the .zarn structure file into the cell tables.
#include "analysis/structure_reader.h"

namespace kz {

// Not built yet: the run passes over this step.
void read_structure_file(Console&, ZarnRun&) {}

}  // namespace kz
