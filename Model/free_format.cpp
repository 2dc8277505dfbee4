// The free-format write: items laid out on records of at most 80 columns.
#include "Model/free_format.h"

#include "Model/fortran_format.h"

namespace kz {

namespace {
// Columns of one free-format record, its leading blank included.
constexpr std::size_t kRecordColumns = 80;
}  // namespace

std::string FreeItem::str() const {
  switch (kind_) {
    case kInt:
      return fmt_i(ival_, 12);
    case kReal:
      return fmt_g(rval_, 15, 7);
    case kText:
      break;
  }
  return text_;
}

void write_free_items(std::ostream& out, const std::vector<FreeItem>& items) {
  std::string record = " ";
  for (const FreeItem& item : items) {
    const std::string s = item.str();
    // A record that holds more than its blank moves on when the item does not fit;
    // a fresh record takes the item whole, however long it is.
    if (record.size() > 1 && record.size() + s.size() > kRecordColumns) {
      record += '\n';
      out << record;
      record = " ";
    }
    record += s;
  }
  if (items.empty()) record.clear();
  record += '\n';
  out << record;
}

}  // namespace kz
