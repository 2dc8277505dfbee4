// Records of an .xref file: 80-character lines and the fields of their words.
#include "converter/xref_record.h"

#include "Model/fixed_text.h"
#include "Model/record_read.h"
#include "Model/text_utils.h"

namespace kz {

bool read_xref_record(std::istream& file, std::ostream& out, const std::string& file_name,
                      std::string& record) {
  std::string line;
  if (!read_file_record(file, out, file_name, line, kXrefRecordLength)) return false;
  record = fixed(line, kXrefRecordLength);
  return true;
}

XrefWords split_xref_words(const std::string& record) {
  XrefWords words;
  words.count = count_word(record, words.starts);
  if (words.count <= 0) {
    words.count = 0;
    words.starts.clear();
  }
  return words;
}

std::string word_field(const std::string& record, const XrefWords& words, int w) {
  if (w < 1 || w > words.count || static_cast<int>(words.starts.size()) <= w) return "";
  const int from = words.starts[w - 1];
  const int to = words.starts[w] - 1;
  if (to < from) return "";
  return cols(record, from, to);
}

}  // namespace kz
