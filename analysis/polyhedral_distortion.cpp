// Polyhedral distortion of triangles, tetrahedra and octahedra, written to numbered .PAN files.
#include "analysis/polyhedral_distortion.h"

namespace kz {

// Not built yet: the run passes over this step.
void polyhedral_analysis(Console&, ZarnRun&) {}

}  // namespace kz
