// Bond angles A-B-C around the origin cell's atoms, written to a numbered .ban file.
#include "analysis/bond_angles.h"

namespace kz {

// Not built yet: the run passes over this step.
void bond_angle_analysis(Console&, ZarnRun&) {}

}  // namespace kz
