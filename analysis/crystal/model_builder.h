// The model crystal: (2L+1)^3 copies of the cell around a central origin cell.
#pragma once
#include <string>

#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// For a crystal asks for the number of layers; builds the model and prints the origin-cell index.
void build_model(Console& con, ZarnRun& run);

// " Maximum reliable r = " and layers x dmin (G13.6): the builder's line for a crystal,
// and part of the title of every .RDF block.
std::string reliable_r_text(int layers, float dmin);

}  // namespace kz
