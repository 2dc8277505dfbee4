// Polyhedral distortion of triangles, tetrahedra and octahedra, written to numbered .PAN files.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Runs the polyhedral distortion analysis for one or more bond-length ranges; the program ends after it.
void polyhedral_analysis(Console& con, ZarnRun& run);

}  // namespace kz
