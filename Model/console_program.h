// The frame of both programs' main(): signals, the standard descriptors, the run and its exit status.
#pragma once
#include <functional>

#include "Model/console.h"

namespace kz {

// Runs `body` on the console of standard input and output and returns the exit status
// that run_program gives. First SIGXFSZ is ignored (past a file-size limit a write then
// fails with EFBIG as on a full disk, and the file's writer says so), the interrupt
// cleanup is installed, and a standard descriptor found closed is opened on /dev/null, so
// that no file the run opens takes its number. Standard output goes through a buffer that
// keeps the first write the system refused. When the console report could not be written
// whole (a full disk, a descriptor closed or not open for writing), the output files are
// still written, the line "** ERROR: standard output was not written: <reason>" goes to
// standard error, and a run that would end with status 0 ends with 1.
int run_console_program(const std::function<void(Console&)>& body);

}  // namespace kz
