// Writing the distribution functions: the .RDF intermediate file or the .RDF_ASC text file.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Offers the .RDF or .RDF_ASC file and writes the distribution functions into it.
void rdf_output(Console& con, ZarnRun& run);

}  // namespace kz
