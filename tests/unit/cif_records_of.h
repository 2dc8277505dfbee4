// CIF records given as texts, and the texts of held records, for the CIF tests.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "converter/cif_records.h"

namespace kz {

inline CifRecords cif_records_of(const std::vector<std::string>& texts) {
  CifRecords records;
  for (const std::string& t : texts) records.push_back(t);
  return records;
}

inline std::vector<std::string> texts_of(const CifRecords& records) {
  std::vector<std::string> texts;
  records.for_each([&](std::size_t, std::string_view r) {
    texts.emplace_back(r);
    return true;
  });
  return texts;
}

}  // namespace kz
