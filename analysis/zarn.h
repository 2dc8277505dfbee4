// The analysis program's main routine: start-up and its steps in their fixed order.
#pragma once
#include <string>

#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

// Runs the analysis program from its banner to its last question.
void zarn(Console& con);

// Start-up after the banner: zarn.tmp, the base name, zarn.tmp rewritten, and the
// search for the structure file (a missing one stops the run, status 1).
void start_up(Console& con, ZarnRun& run);

// Opens the structure file `name` and reads it (read_structure_file); a file that cannot
// be opened ends the run (RunTimeError).
void read_structure_file_named(Console& con, const std::string& name, ZarnRun& run);

// Reads the structure file, prints the cell summary and builds the model crystal.
void read_cell_and_build_model(Console& con, ZarnRun& run);

// The question before the distribution functions (2 skips them and their output).
extern const char kSkipRdfQuestion[];

}  // namespace kz
