// Writing the distribution functions: the .RDF intermediate file or the .RDF_ASC text file.
#pragma once
#include <string>

#include "Model/console.h"
#include "analysis/crystal/derived_cell.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/crystal/structure_file.h"
#include "analysis/rdf/rdf_result.h"
#include "analysis/run_names.h"

namespace kz {

// Offers the .RDF or .RDF_ASC file and writes the distribution functions into it.
void rdf_output(Console& con, const RunNames& names, const StructureFile& file,
                const DerivedCell& cell, const ModelAtoms& model, const RdfResult& rdf);

// The .RDF_ASC file base_name + ".RDF_ASC": for every ordered pair of types (p outer, q
// inner) one record of r and the histogram per bin, then npoints x dr and 0.0; no header
// and no total. A file that cannot be created is reported and not written; one whose
// writing fails ends the run (RunTimeError).
void write_rdf_text(Console& con, const std::string& base_name, const RdfResult& rdf);

}  // namespace kz
