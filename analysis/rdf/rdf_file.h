// The .RDF intermediate file: one block per ordered pair of types and the total, through the library.
#pragma once
#include <array>
#include <string>

#include "Model/console.h"
#include "analysis/crystal/derived_cell.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/crystal/structure_file.h"
#include "analysis/rdf/quarn_library.h"
#include "analysis/rdf/rdf_result.h"
#include "analysis/run_names.h"

namespace kz {

constexpr int kUserValues = 30;  // user values (ut) of an .RDF block

// The title of every .RDF block, 70 characters: for a crystal the structure file name
// (without trailing blanks), " : " and the model's maximum reliable distance as the model
// builder prints it (reliable_r_text); for a molecule the structure file name.
std::string rdf_block_title(const std::string& structure_file_name, bool crystal, int layers,
                            float dmin);

// Writes base name + ".RDF" through `lib`: one session, a block per ordered pair of
// types (p outer, q inner) and, when the total was computed, the total block, each
// stamped `time` and titled rdf_block_title; then the number of blocks on the console.
//
// The library writes into a staging file beside NAME.RDF (Model/output_file.h), which
// replaces NAME.RDF only when every call of the session returned 0; an earlier NAME.RDF
// stays whole until then, also for a reader that holds it open. A name that cannot be
// replaced (a directory, a FIFO, a file this user may not write, no room for a staging
// file) is refused before any call of the library. Either failure gives one line,
// "** ERROR: file NAME.RDF was not written: REASON", in place of the number of blocks,
// and counts as a lost output of the run.
void write_rdf_file(Console& con, const RunNames& names, const StructureFile& file,
                    const DerivedCell& cell, const ModelAtoms& model, const RdfResult& rdf,
                    QuarnLibrary& lib, const std::string& time);

}  // namespace kz
