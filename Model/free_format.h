// The free-format (list-directed) write: records of at most 80 columns.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kz {

// One item of a free-format write: a text (written at its full length, adjacent texts
// without a separator), a 4-byte integer (I12) or a single-precision real (G15.7).
class FreeItem {
 public:
  FreeItem(const std::string& s) : kind_(kText), text_(s) {}
  FreeItem(const char* s) : kind_(kText), text_(s) {}
  FreeItem(int v) : kind_(kInt), ival_(v) {}
  FreeItem(float v) : kind_(kReal), rval_(v) {}
  FreeItem(double) = delete;  // every real of the system is single precision
  FreeItem(long) = delete;
  FreeItem(bool) = delete;
  FreeItem(char) = delete;  // would be promoted to int and written as I12: pass a text
  // The item as it is written (text as is, integer as I12, real as G15.7).
  std::string str() const;

 private:
  enum Kind { kText, kInt, kReal } kind_;
  std::string text_;
  int ival_ = 0;
  float rval_ = 0.0f;
};

// Writes one free-format write statement: each record begins with a blank and holds
// at most 80 columns (that blank included); an item that does not fit what is left of
// the record starts a new record; an item longer than a fresh record can hold is
// written whole on a record of its own. No items: an empty line.
void write_free_items(std::ostream& out, const std::vector<FreeItem>& items);

template <class... Items>
void write_free(std::ostream& out, const Items&... items) {
  write_free_items(out, std::vector<FreeItem>{FreeItem(items)...});
}

}  // namespace kz
