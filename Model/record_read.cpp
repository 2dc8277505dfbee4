// Reading one record of a console or a file with a bound on its length.
#include "Model/record_read.h"

#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/run_stop.h"

namespace kz {

RecordStatus read_record(std::istream& in, std::string& kept, std::size_t& length,
                         std::size_t keep, std::size_t limit, LineEnd line_end) {
  using Traits = std::istream::traits_type;
  kept.clear();
  length = 0;
  const std::istream::sentry ready(in, true);  // true: leading blanks are characters
  if (!ready) return RecordStatus::kEnd;
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  char last = '\0';
  for (;;) {
    const Traits::int_type c = buffer->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
      if (!any) return RecordStatus::kEnd;
      break;
    }
    any = true;
    const char ch = Traits::to_char_type(c);
    if (ch == '\n') break;
    if (length == limit) {
      length = limit + 1;
      return RecordStatus::kTooLong;
    }
    ++length;
    if (kept.size() < keep) kept.push_back(ch);
    last = ch;
  }
  if (line_end == LineEnd::kDropCr && last == '\r') {
    --length;
    if (kept.size() > length) kept.resize(length);
  }
  return RecordStatus::kRead;
}

bool read_file_record(std::istream& in, std::ostream& out, const std::string& file_name,
                      std::string& kept, std::size_t keep, LineEnd line_end) {
  std::size_t length = 0;
  switch (read_record(in, kept, length, keep, kMaxFileRecordLength, line_end)) {
    case RecordStatus::kRead:
      return true;
    case RecordStatus::kEnd:
      return false;
    case RecordStatus::kTooLong:
      break;
  }
  write_free(out, "** ERROR: a record of " + file_name + " is longer than " +
                      fmt_i0(static_cast<long long>(kMaxFileRecordLength)) + " characters");
  throw ProgramStop{kExitError};
}

}  // namespace kz
