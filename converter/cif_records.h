// How a CIF file is cut into records, and the records held compactly.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// Records held compactly, for a file of millions of short records: each record's bytes
// follow its length (7 bits a byte, the low bits first, the top bit set on every byte
// but the last), so a record of fewer than 128 characters costs one byte beyond its
// text, as its line end did in the file, and an empty one costs one byte. Every
// kCheckpointEvery-th record's position is kept, so a walk may start anywhere.
// Records are walked in order (for_each); any bytes, line feeds too, may be held.
class CifRecords {
 public:
  std::size_t size() const { return count_; }
  // Room for records of `characters` characters with their line ends in all.
  void reserve(std::size_t characters) { bytes_.reserve(characters); }
  void push_back(std::string_view record);
  // Keeps the first n records (all when there are fewer).
  void truncate(std::size_t n);
  // Turns every occurrence of `from` in the records into `to`.
  void replace(char from, char to);
  // Calls f(record number, text) for records first..last (1-based, both included,
  // clamped to the records there are) in order; a false from f ends the walk.
  template <class F>
  void for_each(std::size_t first, std::size_t last, F f) const;
  template <class F>
  void for_each(F f) const {
    for_each(1, count_, f);
  }

 private:
  static constexpr std::size_t kCheckpointEvery = 64;
  // Reads the record at `pos`; returns the position after it.
  std::size_t read_at(std::size_t pos, std::string_view& record) const;

  std::string bytes_;
  std::vector<std::size_t> checkpoints_;  // position of records 1, 1 + 64, 1 + 128, ...
  std::size_t count_ = 0;
};

template <class F>
void CifRecords::for_each(std::size_t first, std::size_t last, F f) const {
  if (first < 1) first = 1;
  if (last > count_) last = count_;
  if (first > last) return;
  const std::size_t from = (first - 1) / kCheckpointEvery;
  std::size_t pos = checkpoints_[from];
  std::string_view record;
  for (std::size_t r = from * kCheckpointEvery + 1; r < first; ++r) pos = read_at(pos, record);
  for (std::size_t r = first; r <= last; ++r) {
    pos = read_at(pos, record);
    if (!f(r, record)) return;
  }
}

// Reads every record of a text file into `records`, one record at a time. Returns false
// when the file cannot be opened. A record longer than the input files' limit
// (kMaxFileRecordLength), or a file longer than theirs (kMaxInputFileLength), writes its
// message on `out` and stops the run (status 1).
//
// A record ends at a line feed, as the platform's sequential reader ends it; a carriage
// return before the line feed stays in the record (the parser blanks it). The last record
// needs no line end; nothing after the last line feed is no record; an empty file has
// none. So a record read from a file never holds a line feed.
bool read_records(std::ostream& out, const std::string& path, CifRecords& records);

// Counts the records of a text file, cut as read_records cuts them, and finds the length
// of the longest without keeping them. False when the file cannot be opened; the limits
// stop the run as in read_records.
bool measure_records(std::ostream& out, const std::string& path, std::size_t& count,
                     std::size_t& longest);

}  // namespace kz
