// Helpers for fixed-length texts: padding, cutting, trimming and padded comparison.
#pragma once
#include <string>

namespace kz {

// The text cut or blank-padded to exactly n characters (assignment to a field of length n).
std::string fixed(const std::string& s, std::size_t n);
// The text without trailing blanks (only blanks: TAB and NUL are kept).
std::string trim_right(const std::string& s);
// True when the two texts are equal once the shorter is padded with blanks.
bool padded_equal(const std::string& a, const std::string& b);
// Character at 1-based position p, or a blank past the end (a column past a record's end).
char col(const std::string& s, int p);
// Columns p..q (1-based, inclusive) of a record, blank-padded where it runs past the end.
std::string cols(const std::string& s, int p, int q);

}  // namespace kz
