// Records of an .xref file: 80-character lines and the fields of their words.
#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace kz {

// Width of one .xref record: longer lines are cut, shorter ones padded with blanks.
constexpr int kXrefRecordLength = 80;

// Reads the next line of `file` (the file `file_name`) into `record` (80 characters; a
// CR before the line end is dropped). Returns false at the end of the file or on a read
// error, leaving `record` as it was. A line longer than the input files' limit stops the
// run with its message on `out` (read_file_record).
bool read_xref_record(std::istream& file, std::ostream& out, const std::string& file_name,
                      std::string& record);

// The words of one record: their start columns (1-based) and the end marker.
struct XrefWords {
  int count = 0;
  std::vector<int> starts;  // count + 1 entries once count > 0
};
XrefWords split_xref_words(const std::string& record);

// Field of word w (1-based): from its start to the column before the next word's start
// (or before the end marker for the last word), so it holds the separators after the
// word. Empty for a word the record does not have.
std::string word_field(const std::string& record, const XrefWords& words, int w);

}  // namespace kz
