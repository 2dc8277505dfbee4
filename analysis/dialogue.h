// The analysis program's own console questions: yes/no records and free-format numbers.
#pragma once
#include <string>

#include "Model/console.h"

namespace kz {

// Writes the prompt and reads one record of up to 200 characters: empty means 1,
// otherwise one integer is read in free format (no integer: run-time error; a null
// item gives 0). Returns the integer, whatever its value.
int read_yes_no(Console& con, const std::string& prompt);

// read_yes_no until the answer is 1 or 2, and returns it.
int ask_yes_no(Console& con, const std::string& prompt);

// One free-format read of an integer (or a real) from the console: empty and blank
// lines are skipped, a reply that is not a number ends the run (RunTimeError). A null
// item (a lone comma or slash) leaves the value as it was.
void read_console_int(Console& con, int& value);
void read_console_real(Console& con, float& value);

}  // namespace kz
