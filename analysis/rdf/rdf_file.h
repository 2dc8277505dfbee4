// The .RDF intermediate file: one block per ordered pair of types and the total, through the library.
#pragma once
#include <array>
#include <string>

#include "Model/console.h"
#include "analysis/rdf/quarn_library.h"
#include "analysis/run_state.h"

namespace kz {

constexpr int kUserValues = 30;  // user values (ut) of an .RDF block

// Writes base name + ".RDF" through `lib`: one session, a block per ordered pair of
// types (p outer, q inner) and, when the total was computed, the total block, each
// stamped `time`; then the number of blocks on the console. For a molecule the block
// title becomes the structure file name.
//
// The library writes into a staging file beside NAME.RDF (Model/output_file.h), which
// replaces NAME.RDF only when every call of the session returned 0; an earlier NAME.RDF
// stays whole until then, also for a reader that holds it open. A name that cannot be
// replaced (a directory, a FIFO, a file this user may not write, no room for a staging
// file) is refused before any call of the library. Either failure gives one line,
// "** ERROR: file NAME.RDF was not written: REASON", in place of the number of blocks,
// and counts as a lost output of the run.
void write_rdf_file(Console& con, ZarnRun& run, QuarnLibrary& lib, const std::string& time);

}  // namespace kz
