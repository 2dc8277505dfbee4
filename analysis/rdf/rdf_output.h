// Writing the distribution functions: the .RDF intermediate file or the .RDF_ASC text file.
#pragma once
#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Offers the .RDF or .RDF_ASC file and writes the distribution functions into it.
void rdf_output(Console& con, const ZarnRun& run);

// The .RDF_ASC file: for every ordered pair of types (p outer, q inner) one record of r
// and the histogram per bin, then npoints x dr and 0.0; no header and no total. A file
// that cannot be created is reported and not written; one whose writing fails ends the
// run (RunTimeError).
void write_rdf_text(Console& con, const ZarnRun& run);

}  // namespace kz
