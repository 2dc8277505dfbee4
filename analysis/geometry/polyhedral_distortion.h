// Polyhedral distortion of triangles, tetrahedra and octahedra, written to numbered .PAN files.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Runs the polyhedral distortion analysis for one or more bond-length ranges (after the
// main routine's question was answered 2); the program ends after it.
void polyhedral_analysis(Console& con, ZarnRun& run);

// distort_poly: the polyhedral distortion of the origin atoms first..last for one bond
// length range. Asks for a coordination number (3, 4 or 6); for every such atom with that
// many neighbours in run.neighbours, reports the bond angles and their spread about the
// regular angle, the bond lengths and their spread, and the triangle's area or the
// polyhedron's volume, on the console and as one record of a new numbered .PAN file.
void distort_poly(Console& con, const ZarnRun& run, int first, int last);

}  // namespace kz
