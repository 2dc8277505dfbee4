// The analysis program's last-input memory, zarn.tmp: the remembered base name.
#include "analysis/dialogue/zarn_last_input.h"

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/record_read.h"
#include "Model/regular_input.h"
#include "Model/unit_numbers.h"

namespace kz {
namespace {
constexpr std::size_t kNameField = 200;  // the remembered name is read as 200 characters
}  // namespace

bool read_zarn_tmp(Console& con, std::string& name, std::string& path) {
  path = "zarn.tmp";
  // One text serves as the name and the full name: afterwards it holds the full name.
  if (check_file(con, path, path, 2, 0) != 1) return false;
  // Only defaults come from here: a file that is not a regular one, holds no record or
  // begins with a record beyond the files' limit offers no name.
  RegularFileInput in(path);
  std::string record;
  std::size_t length = 0;
  if (read_record(in, record, length, kNameField, kMaxFileRecordLength, LineEnd::kDropCr) !=
      RecordStatus::kRead)
    return false;
  name = record;
  // Carriage returns and blanks at the end are line-end debris (a file edited elsewhere),
  // as a typed name never ends with a carriage return: the name written back reads back
  // the same.
  while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
  return true;
}

void write_zarn_tmp(Console& con, const std::string& path, const std::string& base_name) {
  OutputFile out;
  if (open_new_file(con, path, out, kUnitLastInput, 0, static_cast<int>(base_name.size()), 0,
                    0) != 0)
    return;
  out.stream() << trim_right(base_name) << '\n';
  close_new_file(con, out, path);
}

}  // namespace kz
