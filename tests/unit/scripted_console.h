// A console for tests: replies given in advance, every line kept, and a routine run on it.
#pragma once
#include <sstream>
#include <string>

#include "Model/console.h"
#include "Model/run_stop.h"

namespace kz {

namespace scripted_console_detail {
// The streams behind a ScriptedConsole, built before the Console that refers to them.
struct Streams {
  explicit Streams(const std::string& replies) : input(replies) {}
  std::istringstream input;
  std::ostringstream output;
};
}  // namespace scripted_console_detail

// A Console whose replies are the lines of `replies` and whose output is kept: pass it
// wherever a routine takes a Console&, then read what it wrote with written().
class ScriptedConsole : private scripted_console_detail::Streams, public Console {
 public:
  explicit ScriptedConsole(const std::string& replies = "")
      : Streams(replies), Console{input, output} {}
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  // Everything written on the console so far.
  std::string written() const { return output.str(); }
};

// How a routine run on scripted replies ended, and what it wrote.
struct ConsoleRun {
  std::string out;         // everything written on the console
  int stop = -1;           // the status of a ProgramStop, -1 when none
  std::string error;       // the text of a RunTimeError, "" when none
  int failed_outputs = 0;  // output files the run reported as not written
};

// Runs step(console) on a ScriptedConsole of `replies`, catching the stops of a run.
template <class Step>
ConsoleRun run_on_replies(const std::string& replies, Step step) {
  ScriptedConsole con(replies);
  ConsoleRun r;
  try {
    step(static_cast<Console&>(con));
  } catch (const ProgramStop& s) {
    r.stop = s.status;
  } catch (const RunTimeError& e) {
    r.error = e.what();
  }
  r.out = con.written();
  r.failed_outputs = con.failed_outputs;
  return r;
}

}  // namespace kz
