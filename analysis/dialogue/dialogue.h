// The analysis program's own console questions: yes/no records and free-format numbers.
#pragma once
#include <string>

#include "Model/console.h"

namespace kz {

// Writes the prompt and reads one record of up to 200 characters: empty means 1,
// otherwise one integer is read in free format (no integer: run-time error; a null
// item gives 0). Returns the integer, whatever its value.
int read_yes_no(Console& con, const std::string& prompt);

// The two answers of the program's yes/no questions. What each one means is the
// question's own: "Give 2 to skip RDF calculations or 1 otherwise" goes on at 1,
// "Give 2 to analyse distances or 1 otherwise" goes on at 2.
enum class Choice { kOne = 1, kTwo = 2 };

// Asks with read_yes_no until the answer is 1 or 2 (an empty reply is 1), and says
// whether it was `choice`.
bool answer_is(Console& con, const std::string& prompt, Choice choice);

// One free-format read of an integer (or a real) from the console: empty and blank
// lines are skipped, a reply that is not a number ends the run (RunTimeError). A null
// item (a lone comma or slash) leaves the value as it was.
void read_console_int(Console& con, int& value);
void read_console_real(Console& con, float& value);

}  // namespace kz
