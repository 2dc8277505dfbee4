// Word splitting, lengths, character search and case-blind comparison of texts.
#include "Model/text_utils.h"

#include "Model/free_format.h"

namespace kz {

namespace {

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }
bool is_separator(char c) { return c == ' ' || c == ',' || c == '\t'; }

}  // namespace

int count_word(const std::string& text, std::vector<int>& starts) {
  const int length = static_cast<int>(text.size());
  // A blank text (only blanks) leaves the table untouched.
  if (text.find_last_not_of(' ') == std::string::npos) return 0;

  std::vector<int> found;
  if (!is_blank_or_tab(text[0])) found.push_back(1);
  // A word begins after a blank, comma or TAB at a character that is neither a blank
  // nor a TAB, so a comma after a separator is a word of its own.
  for (int p = 2; p <= length; ++p) {
    if (is_separator(text[p - 2]) && !is_blank_or_tab(text[p - 1])) found.push_back(p);
  }
  const int count = static_cast<int>(found.size());
  if (count == 0) return 0;

  // End marker: one past the last character of the last word that is not a separator;
  // it equals the last word's start when that word is a comma alone.
  int end = length + 1;
  const int last_start = found.back();
  for (int p = length; p >= last_start && is_separator(text[p - 1]); --p) end = p;
  found.push_back(end);
  starts = std::move(found);
  return count;
}

int len_string(const std::string& text) {
  for (int p = static_cast<int>(text.size()); p >= 1; --p) {
    const char c = text[p - 1];
    if (c != ' ' && c != '\t' && c != '\0') return p;
  }
  return 0;
}

int idot(const std::string& text) { return idotchar(text, '.'); }

int idotchar(const std::string& text, char c) {
  const std::size_t p = text.find(c);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

int case_blind_compare(std::ostream& out, const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    write_free(out, "**ERROR in qrv$case_blind_compare");
    write_free(out, "**Strings are of unequal length");
    return -1;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    char ca = a[i];
    char cb = b[i];
    conv_lower_to_upper(ca);
    conv_lower_to_upper(cb);
    if (ca != cb) return 1;
  }
  return 0;
}

void conv_lower_to_upper(char& c) {
  // Only the 26 basic Latin letters are paired; every other byte is left alone,
  // independent of the locale.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace kz
