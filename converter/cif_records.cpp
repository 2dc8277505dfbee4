// How a CIF file is cut into records.
#include "converter/cif_records.h"

#include <fstream>
#include <iterator>

namespace kz {

bool read_records(const std::string& path, std::vector<std::string>& records) {
  records.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  std::size_t start = 0;
  while (start < data.size()) {
    const std::size_t stop = data.find('\n', start);
    if (stop == std::string::npos) {
      records.push_back(data.substr(start));
      break;
    }
    records.push_back(data.substr(start, stop - start));
    start = stop + 1;
  }
  return true;
}

}  // namespace kz
