// Reading one reply line from the console.
#include "Model/console.h"
#include "Model/fortran_format.h"
#include "Model/record_read.h"
#include "Model/run_stop.h"

namespace kz {

void read_reply(Console& con, std::string& line, int& n, std::size_t width) {
  con.out.flush();
  std::size_t length = 0;
  switch (read_record(con.in, line, length, width, kMaxReplyLength, LineEnd::kDropCr)) {
    case RecordStatus::kRead:
      n = static_cast<int>(length);
      return;
    case RecordStatus::kEnd:
      throw RunTimeError("end of input while waiting for a reply");
    case RecordStatus::kTooLong:
      break;
  }
  throw RunTimeError("a reply is longer than " + fmt_i0(static_cast<long long>(kMaxReplyLength)) +
                     " characters");
}

}  // namespace kz
