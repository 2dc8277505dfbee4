// The console a routine talks to: where replies come from and where lines go.
#pragma once
#include <istream>
#include <ostream>
#include <string>

namespace kz {

struct Console {
  std::istream& in;
  std::ostream& out;
};

// Reads one reply line from the console. `line` gets the whole line without its line
// end (a trailing CR is removed too); `n` is its full length in characters, even where
// the caller only looks at a shorter field. At end of input (nothing left to read)
// throws RunTimeError("end of input while waiting for a reply"), after flushing out.
void read_reply(Console& con, std::string& line, int& n);

}  // namespace kz
