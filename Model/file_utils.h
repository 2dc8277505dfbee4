// File existence checks, new output files and the ordering-list directory lookup.
#pragma once
#include <fstream>
#include <string>

#include "Model/console.h"

namespace kz {

// The absolute, lexically normalised path of a name (also for a missing file).
std::string full_path_name(const std::string& name);

// Checks that a file exists. Returns 1 (found) or 2 (missing), 10 more when iopt is
// outside 0..3. `full` receives the full name. Options: 0 must exist (stop, status 1),
// 1 ask for another name (the reply goes into `name`; an empty reply stops, status 1),
// 2 only report, 3 a new file is expected. `name` and `full` may be one variable.
int check_file(Console& con, std::string& name, std::string& full, int iopt, int print);

// Creates or replaces a text file and connects `file` to it. Returns the error flag:
// 0 opened, 1 failed after the nine-line report. `unit` is only shown in the report.
int open_new_file(Console& con, const std::string& name, std::ofstream& file, int unit,
                  int record_length, int il, int ia, int iout);

// The value of G_F in an 80-character text and the length rule of the directory lookup.
void setg_f(std::string& prefix, int& length);

}  // namespace kz
