// The cell summary: counts, fractions, geometry, volume, densities, re-boxing and spacings.
#pragma once
#include "Model/console.h"
#include "analysis/crystal/derived_cell.h"
#include "analysis/crystal/structure_file.h"

namespace kz {

// Prints the cell summary of `file` and returns what it derives: the positions scaled,
// the type counts and fractions (a file whose atoms' types do not match its number of
// types stops the run) and the weighting used. For a crystal also the cell's geometry,
// volume and densities, the positions completed through the cell vectors (the solver's
// singular-matrix pause at most once), the atoms outside the cell re-boxed on request,
// and d100, d010, d001 and the cell diagonals.
DerivedCell cell_summary(Console& con, const StructureFile& file);

}  // namespace kz
