// The .coords file: the model crystal's atoms with their types and Cartesian positions.
#include "analysis/coords_output.h"

namespace kz {

// Not built yet: the run passes over this step.
void write_coords(Console&, ZarnRun&) {}

}  // namespace kz
