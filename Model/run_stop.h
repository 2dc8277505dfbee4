// How a run ends early: exceptions thrown deep inside and caught in each program's main().
#pragma once
#include <stdexcept>
#include <string>

#include "Model/console.h"

namespace kz {

// Exit statuses of both programs.
enum ExitStatus : int {
  kExitNormal = 0,   // normal end, or a stop the user chose, with every output file written
  kExitError = 1,    // a stop after an error or warning message, a missing required file, or
                     // a run in which an output file could not be created or written whole
  kExitRunTime = 2,  // a reply or record that cannot be converted, end of console input, or
                     // the system refusing memory or a resource
};

// A stop of the program: its messages have already been written to the console.
struct ProgramStop {
  int status;
};

// A run-time error: main() flushes standard output, then writes
// "** Run-time error: <what>" as one line on standard error and exits with status 2.
class RunTimeError : public std::runtime_error {
 public:
  explicit RunTimeError(const std::string& what) : std::runtime_error(what) {}
};

// Runs body() and turns its end into an exit status; used by every main. A stop keeps its
// status and a RunTimeError gives 2; so does any other standard exception that reaches
// here (memory or threads the system refused), with its own "** Run-time error" line. A
// run that would end with 0 ends with 1 when con.failed_outputs is not 0.
template <class Body>
int run_program(Console& con, Body body);

}  // namespace kz

#include "Model/run_stop_impl.h"
