// How a run ends early: exceptions thrown deep inside and caught in each program's main().
#pragma once
#include <stdexcept>
#include <string>

namespace kz {

// Exit statuses of both programs.
enum ExitStatus : int {
  kExitNormal = 0,      // normal end, or a stop the user chose (file option 0)
  kExitError = 1,       // a stop after an error or warning message, or a missing required file
  kExitRunTime = 2,     // a reply or record that cannot be converted, or end of console input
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

// Runs body() and turns the two exceptions above into an exit status; used by both mains.
template <class Body>
int run_program(Body body);

}  // namespace kz

#include "Model/run_stop_impl.h"
