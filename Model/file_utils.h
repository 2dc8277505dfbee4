// File existence checks, new output files and the ordering-list directory lookup.
#pragma once
#include <fstream>
#include <string>

#include "Model/console.h"

namespace kz {

// The absolute, lexically normalised path of a name (also for a missing file).
std::string full_path_name(const std::string& name);

// Checks that a file exists (a directory does not count; nor does a name holding a NUL
// byte, which can name no file). Returns 1 (found) or 2
// (missing), 10 more when iopt is outside 0..3. `full` receives the full name. Options:
// 0 must exist (stop, status 1), 1 ask for another name when `print` is on (the reply
// goes into `name` as an 80-character blank-padded field; an empty reply stops, status
// 1), 2 only report, 3 a new file is expected. `name` and `full` may be one variable.
int check_file(Console& con, std::string& name, std::string& full, int iopt, int print);

// Creates or replaces a text file and connects `file` to it. Returns the error flag:
// 0 opened, 1 failed after the nine-line report (then `file` stays unopened, so writes
// to it are skipped). A name holding a NUL byte always fails, with the status EINVAL.
// `unit`, `record_length` and `ia` are only shown in the report: records have no length
// limit, and `il` ("list" carriage control) changes nothing.
int open_new_file(Console& con, const std::string& name, std::ofstream& file, int unit,
                  int record_length, int il, int ia, int iout);

// Closes a file that open_new_file opened and returns true when every record written to
// it reached it. A file that never opened returns false silently (its open failure has
// been reported); one whose writing failed (a full disk, a file-size limit) returns false
// after one console line naming the file and the system's reason. The run goes on; the
// file keeps what reached it.
bool close_new_file(Console& con, std::ofstream& file, const std::string& name);

// The nine-line report of open_new_file on a file that could not be opened for writing:
// `iostat` is the platform's error code (errno), the other values as passed to it.
void report_open_failure(Console& con, const std::string& name, int iostat, int unit,
                         int record_length, int il, int ia, int iout);

// The name of a numbered output file: `stem` (base name + extension) followed by the
// smallest number n >= 1, in its own width, for which no file (or directory) of that
// name exists yet (a stem holding a NUL byte names no file: its first number is taken,
// and opening it fails with open_new_file's report). The search is bounded: when every number up to 99999 is taken, it
// writes why on the console and stops the run (ProgramStop, status 1).
std::string numbered_file_name(Console& con, const std::string& stem);

// The value of G_F in an 80-character text (blank when unset, cut when longer) and
// its length: one less than the position of the first two adjacent blanks, -1 when
// there is no such pair; callers take a length below 1 as no prefix.
void setg_f(std::string& prefix, int& length);

}  // namespace kz
