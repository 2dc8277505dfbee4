// How a CIF file is cut into records, and the records held compactly.
#include "converter/cif_records.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Model/record_read.h"

namespace kz {

void CifRecords::push_back(std::string_view record) {
  if (count_ % kCheckpointEvery == 0) checkpoints_.push_back(bytes_.size());
  std::size_t length = record.size();
  while (length >= 0x80) {
    bytes_.push_back(static_cast<char>(0x80 | (length & 0x7f)));
    length >>= 7;
  }
  bytes_.push_back(static_cast<char>(length));
  bytes_.append(record);
  ++count_;
}

std::size_t CifRecords::read_at(std::size_t pos, std::string_view& record) const {
  std::size_t length = 0;
  int shift = 0;
  while (true) {
    const auto byte = static_cast<unsigned char>(bytes_[pos++]);
    length |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) break;
    shift += 7;
  }
  record = std::string_view(bytes_).substr(pos, length);
  return pos + length;
}

void CifRecords::truncate(std::size_t n) {
  if (n >= count_) return;
  std::size_t end = 0;
  for_each(n, n, [&](std::size_t, std::string_view record) {
    end = static_cast<std::size_t>(record.data() - bytes_.data()) + record.size();
    return true;
  });
  bytes_.resize(end);
  checkpoints_.resize(n == 0 ? 0 : (n - 1) / kCheckpointEvery + 1);
  count_ = n;
}

void CifRecords::replace(char from, char to) {
  for_each([&](std::size_t, std::string_view record) {
    const std::size_t at = static_cast<std::size_t>(record.data() - bytes_.data());
    std::replace(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(at + record.size()), from, to);
    return true;
  });
}

namespace {

// Gives take(record) every record of the file at `path`, cut as read_records cuts them,
// each kept whole: the parser looks at any of its columns. False when the file cannot be
// opened.
template <class Take>
bool walk_records(std::ostream& out, const std::string& path, Take take) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string record;
  while (read_file_record(in, out, path, record, kMaxFileRecordLength, LineEnd::kKeepCr)) {
    take(record);
  }
  return true;
}

}  // namespace

bool read_records(std::ostream& out, const std::string& path, CifRecords& records) {
  records = CifRecords();
  // Room for the whole file at once: one byte of length for each line end, a few more
  // for a record of 128 characters or more, which is rare.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error) {
    records.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxInputFileLength)) +
                    16);
  }
  return walk_records(out, path, [&](const std::string& record) { records.push_back(record); });
}

bool measure_records(std::ostream& out, const std::string& path, std::size_t& count,
                     std::size_t& longest) {
  count = 0;
  longest = 0;
  return walk_records(out, path, [&](const std::string& record) {
    ++count;
    longest = std::max(longest, record.size());
  });
}

}  // namespace kz
