// What the analysis program's steps before the analyses leave, held together for a test.
#pragma once
#include "analysis/crystal/derived_cell.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/crystal/structure_file.h"
#include "analysis/run_names.h"

namespace kz {

// The start-up's names, the reader's file, the summary's cell and the builder's model;
// the main routine holds them apart.
struct RunData {
  RunNames names;
  StructureFile file;
  DerivedCell cell;
  ModelAtoms model;
};

}  // namespace kz
