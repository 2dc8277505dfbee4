// Bond angles A-B-C around the origin cell's atoms, written to a numbered .ban file.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Runs the bond-angle analysis over the origin cell's atoms, leaving the neighbour lists in run.neighbours.
void bond_angle_analysis(Console& con, ZarnRun& run);

}  // namespace kz
