// Bond angles A-B-C around the origin cell's atoms, written to a numbered .ban file.
#pragma once
#include <ostream>
#include <string>

#include "Model/console.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/geometry/neighbour_state.h"
#include "analysis/search/search_method.h"

namespace kz {

// Runs the bond-angle analysis over the model's origin-cell atoms, to the file base_name +
// ".ban" and the first free number. Leaves its neighbour lists (found by `search`) in
// `lists`, from_bond_angles set, for the polyhedral analysis.
void bond_angle_analysis(Console& con, const std::string& base_name, const ModelAtoms& model,
                         const PairSearch& search, NeighbourLists& lists);

// " Bond angle a-b-c", blanks, "=": the three atom numbers and the blanks take 10
// columns; numbers that need 10 columns or more are followed by one blank.
std::string bond_angle_label(int a, int b, int c);

// The layer warning of the angle and polyhedral analyses (a model without layers).
void write_layer_warning(std::ostream& out);

}  // namespace kz
