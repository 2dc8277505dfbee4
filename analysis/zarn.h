// The analysis program's main routine: start-up and its steps in their fixed order.
#pragma once
#include <string>

#include "Model/console.h"
#include "analysis/crystal/structure_file.h"
#include "analysis/run_names.h"

namespace kz {

// Runs the analysis program from its banner to its last question. It owns the run's data
// for the whole run and hands each step what it reads (const) and what it changes.
void zarn(Console& con);

// Start-up after the banner: choose_base_name, then find_structure_file.
RunNames start_up(Console& con);

// zarn.tmp, the question for the base name with its remembered default, and zarn.tmp
// rewritten with the answer (unless it holds a NUL byte, which can name no file).
std::string choose_base_name(Console& con);

// The search for the structure file of `base_name` and its names; a missing one stops
// the run (status 1).
RunNames find_structure_file(Console& con, const std::string& base_name);

// Opens the structure file `name` and reads it (read_structure_file); a file that cannot
// be opened ends the run (RunTimeError).
StructureFile read_structure_file_named(Console& con, const std::string& name);

// The question before the distribution functions (2 skips them and their output).
extern const char kSkipRdfQuestion[];

}  // namespace kz
