// Small readers of the CIF parser: numbers with e.s.d.s, case-blind search, cell values.
#pragma once
#include <string>
#include <string_view>

namespace kz {

// Reads one real from `text` cut before its first "(" (an e.s.d. such as 5.4307(2)).
// Success sets `value` and leaves the status alone. No value or an unreadable one: status 3
// and the message "Error in subroutine getrealfromstr, at string: " + text (80 characters);
// `value` keeps what it held.
void getrealfromstr(const std::string& text, float& value, std::string& message, int& status);

// First column (1-based) at which `sub` occurs in `text`, both without trailing blanks,
// letters compared regardless of case; 0 when it does not occur.
int nsubstring(std::string_view text, std::string_view sub);

// True when `record` begins with `tag` exactly (column 1, same case). Then the real after
// the tag, up to the record's first "(", is read into `value`; a value that cannot be read
// ends the run (RunTimeError).
bool findrealinrec(const std::string& record, std::string_view tag, float& value);

}  // namespace kz
