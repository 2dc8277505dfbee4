// How a CIF file is cut into records, and its safe rewrite in place.
#pragma once
#include <string>
#include <vector>

namespace kz {

// Reads every record of a text file into `records` (each at its own length, without its
// line end). Returns false when the file cannot be opened or read.
//
// Records end at a line feed, as the platform's reader ends them. A file that holds a
// CR LF pair anywhere is taken as written with CR LF record ends, as the system that
// produced it saw its records: there a record ends only at CR LF, and a bare line feed
// stays inside the record. Those are the records that the fix-up splits. The last record
// needs no line end; nothing after the last line end is no record; an empty file has none.
bool read_records(const std::string& path, std::vector<std::string>& records);

// Replaces the file `path` by `content`. The new content is written to a temporary file
// in the same directory, which takes the place of the original by a rename only after it
// was written and closed without error; the original keeps its permissions. On failure
// the original is untouched, no temporary file is left, `error` says what failed and the
// result is false.
bool replace_file(const std::string& path, const std::string& content, std::string& error);

}  // namespace kz
