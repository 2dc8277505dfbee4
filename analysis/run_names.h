// The names that the analysis program's start-up settles for the whole run: data only.
#pragma once
#include <string>

namespace kz {

struct RunNames {
  std::string base_name;            // as typed (suffix ".zarn" removed), at most 190 characters
  std::string structure_file_name;  // base name + ".zarn"
  std::string full_name;            // the structure file's full path
};

}  // namespace kz
