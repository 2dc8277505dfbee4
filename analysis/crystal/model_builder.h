// The model crystal: (2L+1)^3 copies of the cell around a central origin cell.
#pragma once
#include <string>

#include "Model/console.h"
#include "analysis/crystal/derived_cell.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/crystal/structure_file.h"

namespace kz {

// For a crystal asks for the number of layers (again while the model would hold more
// than kMaxModelAtoms atoms); builds the model of the summary's positions and the file's
// types and prints the origin-cell index.
ModelAtoms build_model(Console& con, const StructureFile& file, const DerivedCell& cell);

// " Maximum reliable r = " and layers x dmin (G13.6): the builder's line for a crystal,
// and part of the title of every .RDF block.
std::string reliable_r_text(int layers, float dmin);

}  // namespace kz
