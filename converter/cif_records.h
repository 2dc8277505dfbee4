// How a CIF file is cut into records, and its safe rewrite in place.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kz {

// Reads every record of a text file into `records` (each at its own length, without its
// line end), one record at a time. Returns false when the file cannot be opened. A record
// longer than the input files' limit (kMaxFileRecordLength) writes its message on `out`
// and stops the run (status 1) without being stored.
//
// A record ends at a line feed, as the platform's sequential reader ends it; a carriage
// return before the line feed stays in the record (the parser blanks it). The last record
// needs no line end; nothing after the last line feed is no record; an empty file has
// none. So a record read from a file never holds a line feed.
bool read_records(std::ostream& out, const std::string& path, std::vector<std::string>& records);

// Why a replacement did not happen. `open_errno` is set (errno) when the file could not
// be opened for writing by this user: then nothing was attempted. Otherwise `message`
// says which step of the rewrite failed.
struct ReplaceFailure {
  int open_errno = 0;
  std::string message;
};

// Replaces the contents of the file `path` (through a symbolic link: of the file it
// names) by `content`. Only a file that this user may open for writing is replaced. The
// new content is written to a temporary file in the same directory, which takes the
// place of the original by a rename only after it was written and closed without error;
// it keeps the original's permissions, and its owner and group where the process may set
// them. On failure the original is untouched, no temporary file is left, `failure` says
// why and the result is false.
bool replace_file(const std::string& path, const std::string& content, ReplaceFailure& failure);

}  // namespace kz
