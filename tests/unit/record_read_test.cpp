// Reading one record with a bound: what is kept, the length counted, the end and the limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "Model/console.h"
#include "Model/record_read.h"
#include "Model/run_stop.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

using namespace std::string_literals;

TEST(ReadRecord, Cases) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t keep;
    LineEnd line_end;
    RecordStatus status;
    std::string kept;
    std::size_t length;
    std::string next;  // what the following read keeps
  };
  const std::size_t limit = 8;
  const Case cases[] = {
      {"short", "abc\nxy\n", 80, LineEnd::kDropCr, RecordStatus::kRead, "abc", 3, "xy"},
      {"cut to keep, rest skipped", "abcdef\nxy\n", 2, LineEnd::kDropCr, RecordStatus::kRead,
       "ab", 6, "xy"},
      {"keep 0 counts only", "  ab \nxy", 0, LineEnd::kDropCr, RecordStatus::kRead, "", 5, "xy"},
      {"empty record", "\nxy\n", 80, LineEnd::kDropCr, RecordStatus::kRead, "", 0, "xy"},
      {"exactly the limit", "12345678\nxy\n", 80, LineEnd::kDropCr, RecordStatus::kRead,
       "12345678", 8, "xy"},
      {"one beyond the limit", "123456789\nxy\n", 80, LineEnd::kDropCr,
       RecordStatus::kTooLong, "12345678", 9, ""},
      {"limit with the CR counted", "12345678\r\nxy\n", 80, LineEnd::kDropCr,
       RecordStatus::kTooLong, "12345678", 9, ""},
      {"no line end at the end", "abc", 80, LineEnd::kDropCr, RecordStatus::kRead, "abc", 3, ""},
      {"nothing left", "", 80, LineEnd::kDropCr, RecordStatus::kEnd, "", 0, ""},
      {"CR LF dropped", "abc\r\nxy\n", 80, LineEnd::kDropCr, RecordStatus::kRead, "abc", 3,
       "xy"},
      {"CR LF dropped beyond keep", "abcdef\r\nxy\n", 2, LineEnd::kDropCr, RecordStatus::kRead,
       "ab", 6, "xy"},
      {"CR LF dropped at keep", "ab\r\nxy\n", 3, LineEnd::kDropCr, RecordStatus::kRead, "ab", 2,
       "xy"},
      {"CR at the end of the stream", "ab\r", 80, LineEnd::kDropCr, RecordStatus::kRead, "ab", 2,
       ""},
      {"only the last CR", "a\r\r\n", 80, LineEnd::kDropCr, RecordStatus::kRead, "a\r", 2, ""},
      {"inner CR stays", "a\rb\n", 80, LineEnd::kDropCr, RecordStatus::kRead, "a\rb", 3, ""},
      {"CR kept", "abc\r\nxy\n", 80, LineEnd::kKeepCr, RecordStatus::kRead, "abc\r", 4, "xy"},
      {"NUL bytes kept", "a\0\0b\n"s, 80, LineEnd::kDropCr, RecordStatus::kRead, "a\0\0b"s, 4,
       ""},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    std::string kept = "old";
    std::size_t length = 99;
    EXPECT_EQ(read_record(in, kept, length, c.keep, limit, c.line_end), c.status) << c.what;
    EXPECT_EQ(kept, c.kept) << c.what;
    EXPECT_EQ(length, c.length) << c.what;
    std::string next;
    std::size_t n = 0;
    read_record(in, next, n, 80, limit, LineEnd::kKeepCr);
    EXPECT_EQ(next, c.next) << c.what;
  }
}

// The end of the stream: after the last record, and on a stream that has failed.
TEST(ReadRecord, EndSetsTheStreamsBits) {
  std::istringstream in("x\n");
  std::string kept;
  std::size_t length = 0;
  EXPECT_EQ(read_record(in, kept, length, 80, 8, LineEnd::kDropCr), RecordStatus::kRead);
  EXPECT_TRUE(in.good());
  EXPECT_EQ(read_record(in, kept, length, 80, 8, LineEnd::kDropCr), RecordStatus::kEnd);
  EXPECT_TRUE(in.eof() && in.fail());
  EXPECT_EQ(read_record(in, kept, length, 80, 8, LineEnd::kDropCr), RecordStatus::kEnd);
}

// A file record at the files' limit is read; one character more stops the run with one
// console line naming the file.
TEST(ReadFileRecord, LimitStopsTheRun) {
  std::istringstream at(std::string(kMaxFileRecordLength, 'x') + "\nnext\n");
  std::ostringstream out;
  std::string kept;
  EXPECT_TRUE(read_file_record(at, out, "a.cif", kept, 4));
  EXPECT_EQ(kept, "xxxx");
  EXPECT_TRUE(read_file_record(at, out, "a.cif", kept, 4));
  EXPECT_EQ(kept, "next");
  EXPECT_FALSE(read_file_record(at, out, "a.cif", kept, 4));
  EXPECT_EQ(out.str(), "");

  std::istringstream beyond(std::string(kMaxFileRecordLength + 1, 'x'));
  try {
    read_file_record(beyond, out, "a.cif", kept, 4);
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.status, kExitError);
  }
  EXPECT_EQ(out.str(), " ** ERROR: a record of a.cif is longer than 16777216 characters\n");
}

// A stream of `total` characters in records of 64 KiB (line end included), made as it is
// read: a file far larger than a test should hold in memory.
class GeneratedRecords : public std::streambuf {
 public:
  explicit GeneratedRecords(std::size_t total) : left_(total), chunk_(kRecord, 'x') {
    chunk_.back() = '\n';
  }

 protected:
  int_type underflow() override {
    if (left_ == 0) return traits_type::eof();
    const std::size_t n = std::min(left_, chunk_.size());
    left_ -= n;
    setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
    return traits_type::to_int_type(chunk_[0]);
  }

 private:
  static constexpr std::size_t kRecord = std::size_t{1} << 16;
  std::size_t left_;
  std::string chunk_;
};

// A file of exactly the input files' limit is read to its end; one character more stops
// the run with one console line naming the file.
TEST(ReadFileRecord, FileLengthLimitStopsTheRun) {
  for (const std::size_t extra : {0, 1}) {
    GeneratedRecords source(kMaxInputFileLength + extra);
    std::istream in(&source);
    std::ostringstream out;
    std::string kept;
    std::size_t records = 0;
    try {
      while (read_file_record(in, out, "big.cif", kept, 2)) ++records;
      EXPECT_EQ(extra, 0u) << "no stop";
      EXPECT_EQ(records, kMaxInputFileLength >> 16);
      EXPECT_EQ(characters_read(in), kMaxInputFileLength);
      EXPECT_EQ(out.str(), "");
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(extra, 1u) << "stopped at the limit";
      EXPECT_EQ(stop.status, kExitError);
      EXPECT_EQ(out.str(), " ** ERROR: file big.cif is longer than 268435456 characters\n");
    }
  }
}

// A console reply keeps the caller's field and reports its whole length; one beyond the
// replies' limit is a run-time error.
TEST(ReadReply, FieldLengthAndLimit) {
  ScriptedConsole con(std::string(kMaxReplyLength, ' ') + "\n" +
                        std::string(kMaxReplyLength + 1, '7') + "\n");
  std::string line;
  int n = 0;
  read_reply(con, line, n, 80);
  EXPECT_EQ(line, std::string(80, ' '));
  EXPECT_EQ(n, static_cast<int>(kMaxReplyLength));
  try {
    read_reply(con, line, n, 80);
    ADD_FAILURE() << "no run-time error";
  } catch (const RunTimeError& e) {
    EXPECT_STREQ(e.what(), "a reply is longer than 4194304 characters");
  }
}

}  // namespace
}  // namespace kz
