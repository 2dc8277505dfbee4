// Polyhedral distortion of triangles, tetrahedra and octahedra, written to numbered .PAN files.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Runs the polyhedral distortion analysis for one or more bond-length ranges (after the
// main routine's question was answered 2); the program ends after it.
void polyhedral_analysis(Console& con, ZarnRun& run);

// One analysis over the origin atoms first..last with the lists in run.neighbours: asks
// for the coordination number, writes the console report and a new .PAN file.
void distort_poly(Console& con, const ZarnRun& run, int first, int last);

}  // namespace kz
