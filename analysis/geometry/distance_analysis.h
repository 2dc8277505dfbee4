// Distance and bond-valence analysis, one numbered .ana file per pass.
#pragma once
#include <string>

#include "Model/console.h"
#include "analysis/crystal/derived_cell.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/crystal/structure_file.h"
#include "analysis/geometry/distance_state.h"
#include "analysis/search/search_method.h"

namespace kz {

// Runs passes of the distance and bond-valence analysis of the model, each to the file
// base_name + ".ana" and the first free number, until the user declines another. The
// partners are found by `search`; the answers that hold from pass to pass stay in `state`.
void distance_analysis(Console& con, const std::string& base_name, const StructureFile& file,
                       const DerivedCell& cell, const ModelAtoms& model, const PairSearch& search,
                       DistanceState& state);

}  // namespace kz
