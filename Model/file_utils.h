// File existence checks, new output files and the ordering-list directory lookup.
#pragma once
#include <functional>
#include <string>

#include "Model/console.h"
#include "Model/file_name.h"
#include "Model/output_file.h"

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

// Creates or replaces a text file and starts `file` on it (Model/output_file.h: the
// records go to a staging file beside the target, which takes its place at
// close_new_file). Returns the error flag: 0 opened, 1 failed after the nine-line report
// (then `file` stays unopened, so writes to it are skipped, and the name keeps what it
// held). A name that exists and is a directory is refused with EISDIR, one that is
// another non-regular file (a FIFO, a device) with EINVAL, one this user may not open for
// writing with the system's reason; a name holding a NUL byte always fails, with EINVAL.
// `unit`, `record_length` and `ia` are only shown in the report: records have no length
// limit, and `il` ("list" carriage control) changes nothing.
int open_new_file(Console& con, const std::string& name, OutputFile& file, int unit,
                  int record_length, int il, int ia, int iout);

// Starts the numbered file `stem` + n for the first n >= `first` under which nothing
// exists: it is written beside that name and put in place at close_numbered_file, under
// the first number from n on that is still free then (it never replaces a file, so a
// number that another run took meanwhile is passed over). `name` receives the name meant,
// stem + n. `announce(name)` writes the caller's line naming the file, then come
// open_new_file's lines: "No pre-existing version of file exists" and "New file: " when
// `iout` is not 0, or the nine-line report. Returns the error flag as open_new_file does.
// When every number up to kLastFileNumber is taken it writes why and stops the run
// (ProgramStop, status 1).
int open_numbered_file(Console& con, const std::string& stem, int first, OutputFile& file,
                       std::string& name, int unit, int record_length, int il, int ia,
                       int iout, const std::function<void(const std::string&)>& announce);

// Closes a file that open_new_file opened and returns true when it was written whole:
// every record reached the disk and the file now stands under its name. A file that never
// opened returns false silently (its open failure has been reported). One whose writing
// failed (a full disk, a file-size limit) returns false after report_not_written with the
// system's reason; the name then holds what it held before.
bool close_new_file(Console& con, OutputFile& file, const std::string& name);

// close_new_file for a file that open_numbered_file opened; when it was written, `name`
// becomes the name it was put under (another number when the one meant was taken).
bool close_numbered_file(Console& con, OutputFile& file, std::string& name);

// The nine-line report of open_new_file on a file that could not be opened for writing:
// `iostat` is the platform's error code (errno), the other values as passed to it. The
// file counts as an output of the run that failed (con.failed_outputs).
void report_open_failure(Console& con, const std::string& name, int iostat, int unit,
                         int record_length, int il, int ia, int iout);

// The line "** ERROR: file NAME was not written: REASON" (one text, so that it stays
// whole however long the name is); the file counts as an output that failed.
void report_not_written(Console& con, const std::string& name, const std::string& reason);

// The smallest number n >= 1, for which no file (or directory, or link) named `stem` + n
// exists yet: the number a numbered output file is meant to take (a stem holding a NUL
// byte names no file: 1, and opening it fails with open_new_file's report). The search
// is bounded: when every number up to kLastFileNumber is taken, it writes why on the
// console and stops the run (ProgramStop, status 1).
int first_free_number(Console& con, const std::string& stem);

// setg_f: the directory prefix that the environment variable G_F names (the directory,
// ending in '/', that holds the converter's element ordering list). `prefix` gets G_F's
// value in an 80-character text (blank when unset, cut when longer); `length` the
// prefix's length, that is the number of characters before the first two adjacent
// blanks, or -1 when there is no such pair. Callers take a length below 1 as no prefix.
void setg_f(std::string& prefix, int& length);

}  // namespace kz
