// List-directed (free-format) reading of integers and reals from a reply or record.
#pragma once
#include <string>

namespace kz {

// Outcome of reading one item.
enum class ReadStatus {
  kOk,     // a value was read and stored
  kNull,   // a null item (empty between separators, or after a slash): value unchanged
  kEnd,    // the text ended before a value was found (blanks only): value unchanged
  kError,  // the item is not a valid number of the wanted kind: value unchanged
};

// Reads successive items of one record in free format. An item ends at a blank, a TAB,
// a comma or a slash; a slash ends the whole read (the items after it are null).
// Reals: optional sign, digits with an optional point (".5", "5."), an optional
// exponent "E+3", "e-3", "D3", "d3" or a signed exponent without its letter ("1.0+3").
// Integers: optional sign and digits only, within 32 bits. Hexadecimal, "inf", "nan"
// and trailing junk ("8c", "0.5(1)") are errors. Independent of the locale.
class ListReader {
 public:
  explicit ListReader(const std::string& text) : text_(text) {}
  ReadStatus next_int(int& value);
  ReadStatus next_real(float& value);

 private:
  // Finds the next item; returns false at the end of the text.
  bool next_item(std::string& item, bool& null_item);
  std::string text_;
  std::size_t pos_ = 0;
  bool slashed_ = false;
};

// One-item reads of the first value of a text.
ReadStatus read_int(const std::string& text, int& value);
ReadStatus read_real(const std::string& text, float& value);

// The unchecked reads: the value, or RunTimeError ("cannot read an integer from "..."",
// "cannot read a real number from "...""). A null item leaves the value unchanged;
// blanks only are an error (end of record).
void read_int_or_fail(const std::string& text, int& value);
void read_real_or_fail(const std::string& text, float& value);

}  // namespace kz
