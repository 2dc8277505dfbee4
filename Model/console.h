// The console a routine talks to: where replies come from, where lines go, and the run's file failures.
#pragma once
#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

namespace kz {

struct Console {
  std::istream& in;
  std::ostream& out;
  // Output files of this run that could not be created or written whole. Each was
  // reported on the console where it failed; a run that goes on to its end after one
  // ends with status 1 (run_program).
  int failed_outputs = 0;
};

// Reads one reply line from the console. `line` gets at most the first `width`
// characters of the line, without its line end (a trailing CR is removed too); `n` is
// its full length in characters, even where the caller only looks at a shorter field.
// At end of input (nothing left to read) throws RunTimeError("end of input while
// waiting for a reply"); a line longer than kMaxReplyLength (Model/record_read.h)
// throws RunTimeError("a reply is longer than <kMaxReplyLength> characters"), as soon
// as that many characters have been read. `out` is flushed first.
void read_reply(Console& con, std::string& line, int& n, std::size_t width);

}  // namespace kz
