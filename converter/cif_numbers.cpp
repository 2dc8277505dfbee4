// Small readers of the CIF parser: numbers with e.s.d.s, case-blind search, cell values.
#include "converter/cif_numbers.h"

#include "Model/fixed_text.h"
#include "Model/list_read.h"
#include "Model/text_utils.h"

namespace kz {

void getrealfromstr(const std::string& text, float& value, std::string& message, int& status) {
  const std::size_t bracket = text.find('(');
  const std::string number = bracket == std::string::npos ? text : text.substr(0, bracket);
  float v = value;
  const ReadStatus rs = read_real(number, v);
  // A null item (an empty field between commas) is no error: the value stays as it was.
  if (rs == ReadStatus::kOk || rs == ReadStatus::kNull) {
    value = v;
    return;
  }
  status = 3;
  message = fixed("Error in subroutine getrealfromstr, at string: " + text, 80);
}

namespace {

std::string_view without_trailing_blanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

int nsubstring(std::string_view text, std::string_view sub) {
  const std::string_view t = without_trailing_blanks(text);
  const std::string_view s = without_trailing_blanks(sub);
  if (s.size() > t.size()) return 0;
  for (std::size_t i = 0; i + s.size() <= t.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < s.size() && same; ++k) {
      char a = t[i + k];
      char b = s[k];
      conv_lower_to_upper(a);
      conv_lower_to_upper(b);
      same = a == b;
    }
    if (same) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool findrealinrec(const std::string& record, std::string_view tag, float& value) {
  if (record.compare(0, tag.size(), tag) != 0) return false;
  const std::size_t bracket = record.find('(');
  const std::size_t end = bracket == std::string::npos ? record.size() : bracket;
  const std::string number =
      end > tag.size() ? record.substr(tag.size(), end - tag.size()) : std::string();
  read_real_or_fail(number, value);
  return true;
}

}  // namespace kz
