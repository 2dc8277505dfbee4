// Reading one record of a console or a file with a bound on its length.
#include "Model/record_read.h"

#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/run_stop.h"

namespace kz {

namespace {

// The slot of every stream's tally of characters read (its iword).
int tally_slot() {
  static const int slot = std::ios_base::xalloc();
  return slot;
}

// Adds the characters of one read to the stream's tally when the read ends, however it ends.
class Tally {
 public:
  explicit Tally(std::istream& in) : in_(in) {}
  ~Tally() { in_.iword(tally_slot()) += static_cast<long>(count); }
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;
  std::size_t count = 0;

 private:
  std::istream& in_;
};

}  // namespace

std::size_t characters_read(std::istream& in) {
  return static_cast<std::size_t>(in.iword(tally_slot()));
}

RecordStatus read_record(std::istream& in, std::string& kept, std::size_t& length,
                         std::size_t keep, std::size_t limit, LineEnd line_end) {
  using Traits = std::istream::traits_type;
  kept.clear();
  length = 0;
  const std::istream::sentry ready(in, true);  // true: leading blanks are characters
  if (!ready) return RecordStatus::kEnd;
  std::streambuf* buffer = in.rdbuf();
  Tally taken(in);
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
    ++taken.count;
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
  const RecordStatus status = read_record(in, kept, length, keep, kMaxFileRecordLength, line_end);
  if (status == RecordStatus::kTooLong) {
    write_free(out, "** ERROR: a record of " + file_name + " is longer than " +
                        fmt_i0(static_cast<long long>(kMaxFileRecordLength)) + " characters");
    throw ProgramStop{kExitError};
  }
  if (characters_read(in) > kMaxInputFileLength) {
    write_free(out, "** ERROR: file " + file_name + " is longer than " +
                        fmt_i0(static_cast<long long>(kMaxInputFileLength)) + " characters");
    throw ProgramStop{kExitError};
  }
  return status == RecordStatus::kRead;
}

}  // namespace kz
