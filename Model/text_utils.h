// Word splitting, lengths, character search and case-blind comparison of texts.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kz {

// Start columns (1-based) of the words of a text; separators are blank, TAB and comma.
// After the call `starts` holds count+1 entries (the last is the end marker), or is
// left untouched when the text holds no word. Returns the word count.
int count_word(const std::string& text, std::vector<int>& starts);
// Position of the last character that is not a blank, TAB or NUL; 0 when none.
int len_string(const std::string& text);
// Position of the first '.', 0 when none.
int idot(const std::string& text);
// Position of the first occurrence of c, 0 when none.
int idotchar(const std::string& text, char c);
// 0 equal but for letter case, 1 different; texts of different lengths write two error
// lines on `out` and give -1.
int case_blind_compare(std::ostream& out, const std::string& a, const std::string& b);
// Turns a lower-case letter a..z into upper case; any other character is left alone.
void conv_lower_to_upper(char& c);

}  // namespace kz
