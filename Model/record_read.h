// Reading one record of a console or a file with a bound on its length.
#pragma once
#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

namespace kz {

// The longest console reply accepted. A typed reply is a line of at most a few hundred
// characters (the prompts use 80 or 200 of them); 4 MiB leaves room for any pasted text
// while a console that never ends its line (an endless input stream) stops the run after
// 4 MiB instead of using up the memory.
constexpr std::size_t kMaxReplyLength = std::size_t{4} << 20;

// The longest record of any input file. The programs' own files hold records of at most
// a few hundred characters; a CIF file may hold long text fields, and records of
// 200000 characters and more only draw a warning. 16 MiB is far beyond any real record,
// and a file that never ends its line (a device such as /dev/zero) stops the run at 16 MiB.
constexpr std::size_t kMaxFileRecordLength = std::size_t{16} << 20;

// The longest input file, in characters with its line ends. The largest real CIF files
// hold tens of megabytes; 256 MiB is far beyond any real input, and a file that never ends
// (a link to /dev/urandom) stops the run there instead of being read for ever.
constexpr std::size_t kMaxInputFileLength = std::size_t{256} << 20;

enum class RecordStatus {
  kRead,     // a record was read
  kEnd,      // the stream held no further record
  kTooLong,  // the record ran past the limit: reading stopped there
};

// What becomes of a carriage return that is the record's last character (a CR LF line
// end, or a CR at the end of the stream).
enum class LineEnd {
  kDropCr,  // it is not part of the record
  kKeepCr,  // it stays in the record
};

// Reads one record from `in`: the characters up to the next line feed (which is read
// but not stored) or up to the end of the stream. `kept` receives at most `keep` of its
// first characters (NUL bytes included); `length` is the record's full length, also
// where it exceeds `keep`. The end of the stream after at least one character ends the
// last record; the end without any character is kEnd (the stream's eof and fail bits
// set), as it is for a stream that is already failed. A record of more than `limit`
// characters (a carriage return counted before it is dropped) gives kTooLong as soon as
// its character limit + 1 is reached: nothing beyond is read or stored, and `length`
// is limit + 1. Every character taken from `in` is added to the stream's own tally
// (characters_read).
RecordStatus read_record(std::istream& in, std::string& kept, std::size_t& length,
                         std::size_t keep, std::size_t limit, LineEnd line_end);

// The characters that read_record has taken from `in` so far, line ends included.
std::size_t characters_read(std::istream& in);

// Reads one record of the input file `file_name` (open on `in`) with the files' limit,
// kept as read_record keeps it. Returns false at the end of the file. A record longer
// than kMaxFileRecordLength writes "** ERROR: a record of <file_name> is longer than
// <limit> characters" on `out` and stops the run (ProgramStop, status 1); so does a file
// of which more than kMaxInputFileLength characters have been read, with "** ERROR: file
// <file_name> is longer than <limit> characters".
bool read_file_record(std::istream& in, std::ostream& out, const std::string& file_name,
                      std::string& kept, std::size_t keep, LineEnd line_end = LineEnd::kDropCr);

}  // namespace kz
