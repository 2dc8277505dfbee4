// Bond angles A-B-C around the origin cell's atoms, written to a numbered .ban file.
#pragma once
#include <ostream>
#include <string>

#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Runs the bond-angle analysis over the origin cell's atoms, leaving the neighbour lists
// in run.neighbours (from_bond_angles set).
void bond_angle_analysis(Console& con, ZarnRun& run);

// " Bond angle a-b-c", blanks, "=": the three atom numbers and the blanks take 10
// columns; numbers that need 10 columns or more are followed by one blank.
std::string bond_angle_label(int a, int b, int c);

// The layer warning of the angle and polyhedral analyses (a model without layers).
void write_layer_warning(std::ostream& out);

}  // namespace kz
