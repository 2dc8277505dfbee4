// Writing the distribution functions: the .RDF intermediate file or the .RDF_ASC text file.
#include "analysis/rdf_output.h"

namespace kz {

// Not built yet: the run passes over this step.
void rdf_output(Console&, ZarnRun&) {}

}  // namespace kz
