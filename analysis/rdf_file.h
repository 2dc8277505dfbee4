// The .RDF intermediate file: one block per ordered pair of types and the total, through the library.
#pragma once
#include <array>
#include <string>

#include "Model/console.h"
#include "analysis/quarn_library.h"
#include "analysis/run_state.h"

namespace kz {

constexpr int kUserValues = 30;  // user values (ut) of an .RDF block

// Writes base name + ".RDF" through `lib`: one session, a block per ordered pair of
// types (p outer, q inner) and, when the total was computed, the total block, each
// stamped `time`; then the number of blocks on the console. For a molecule the block
// title becomes the structure file name.
void write_rdf_file(Console& con, ZarnRun& run, QuarnLibrary& lib, const std::string& time);

}  // namespace kz
