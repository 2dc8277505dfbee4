// The converter's last-input memory, kadro.tmp: reading it back at start-up and rewriting it.
#pragma once
#include <string>

#include "Model/console.h"
#include "converter/run_state.h"

namespace kz {

// Takes the input choice from one kadro.tmp record (only its first 80 characters count).
// Returns false, with file option 2, CIF option 1, code 0 and base name "test", when
// the record is not one of the three forms; values the record does not give are kept.
bool parse_last_input(const std::string& record, ConverterRun& run);

// Start-up: looks for run.last_input_name (which becomes the full name) and reads its
// first record; a file that is missing, not a regular file (a FIFO is not waited for),
// unreadable, empty, malformed or whose first record is beyond the input files' record
// limit gives the defaults, silently.
void read_last_input(Console& con, ConverterRun& run);

// The one record for the current file option and CIF file option.
std::string last_input_record(const ConverterRun& run);

// Rewrites the file under run.last_input_name; when it cannot be written whole it keeps
// its previous content (open_new_file or close_new_file has reported why) and the run
// goes on.
void write_last_input(Console& con, const ConverterRun& run);

}  // namespace kz
