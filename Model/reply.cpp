// Reading one reply line from the console.
#include "Model/console.h"
#include "Model/run_stop.h"

namespace kz {

void read_reply(Console& con, std::string& line, int& n) {
  con.out.flush();
  line.clear();
  if (!std::getline(con.in, line)) {
    if (line.empty()) throw RunTimeError("end of input while waiting for a reply");
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  n = static_cast<int>(line.size());
}

}  // namespace kz
