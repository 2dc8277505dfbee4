// How a CIF file is cut into records.
#include "converter/cif_records.h"

#include <fstream>
#include <utility>

#include "Model/record_read.h"

namespace kz {

bool read_records(std::ostream& out, const std::string& path, std::vector<std::string>& records) {
  records.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Every record is kept whole: the parser looks at any of its columns.
  std::string record;
  while (read_file_record(in, out, path, record, kMaxFileRecordLength, LineEnd::kKeepCr)) {
    records.push_back(std::move(record));
  }
  return true;
}

}  // namespace kz
