// Runs a step of the analysis program on scripted replies and keeps what it wrote and how
// it ended.
#pragma once
#include <sstream>
#include <string>

#include "Model/console.h"
#include "Model/run_stop.h"

namespace kz {

struct ConsoleRun {
  std::string out;       // everything written on the console
  int stop = -1;         // the status of a ProgramStop, -1 when none
  std::string error;     // the text of a RunTimeError, "" when none
};

template <class Step>
ConsoleRun run_on_replies(const std::string& replies, Step step) {
  std::istringstream in(replies);
  std::ostringstream out;
  Console con{in, out};
  ConsoleRun r;
  try {
    step(con);
  } catch (const ProgramStop& s) {
    r.stop = s.status;
  } catch (const RunTimeError& e) {
    r.error = e.what();
  }
  r.out = out.str();
  return r;
}

// Number of times `what` occurs in `text`.
inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// `text` with every occurrence of `from` replaced by `to` (a scratch path in a transcript).
inline std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace kz
