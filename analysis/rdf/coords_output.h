// The .coords file: the model crystal's atoms with their types and Cartesian positions.
#pragma once
#include "Model/console.h"
#include "analysis/crystal/derived_cell.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/crystal/structure_file.h"
#include "analysis/run_names.h"

namespace kz {

// Writes the model coordinates to base name + ".coords", headed by the structure file's
// full name and title; with weighting a note that the weights are not written. A file
// that cannot be created, or whose writing fails, is reported (open_new_file,
// close_new_file), keeps what it held, and the run goes on.
void write_coords(Console& con, const RunNames& names, const StructureFile& file,
                  const DerivedCell& cell, const ModelAtoms& model);

}  // namespace kz
