// Polyhedral distortion of triangles, tetrahedra and octahedra, written to numbered .PAN files.
#pragma once
#include <string>

#include "Model/console.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/geometry/neighbour_state.h"
#include "analysis/search/search_method.h"

namespace kz {

// Runs the polyhedral distortion analysis of the model's origin-cell atoms for one or
// more bond-length ranges (after the main routine's question was answered 2); the program
// ends after it. The first range is the bond-angle analysis's when `lists` hold it; the
// lists of every other range are found by `search`.
void polyhedral_analysis(Console& con, const std::string& base_name, const ModelAtoms& model,
                         const PairSearch& search, NeighbourLists& lists);

// distort_poly: the polyhedral distortion of the origin atoms first..last for one bond
// length range. Asks for a coordination number (3, 4 or 6); for every such atom with that
// many neighbours in `lists`, reports the bond angles and their spread about the regular
// angle, the bond lengths and their spread, and the triangle's area or the polyhedron's
// volume, on the console and as one record of the file base_name + ".PAN" and the first
// free number.
void distort_poly(Console& con, const std::string& base_name, const ModelAtoms& model,
                  const NeighbourLists& lists, int first, int last);

}  // namespace kz
