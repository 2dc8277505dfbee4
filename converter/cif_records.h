// How a CIF file is cut into records.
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

}  // namespace kz
