// Records that go alike to the console and to an analysis file, in the same order.
#pragma once
#include <ostream>
#include <sstream>
#include <string>

#include "Model/free_format.h"

namespace kz {

class EchoedRecords {
 public:
  // `file` may be a stream that failed to open: its writes are skipped, the console's not.
  EchoedRecords(std::ostream& console, std::ostream& file) : console_(console), file_(file) {}

  // One formatted record (without its line end).
  void line(const std::string& record) {
    console_ << record << '\n';
    file_ << record << '\n';
  }
  // An empty record.
  void empty() { line(""); }
  // One free-format write statement (it may take several records), as kz::write_free
  // writes it.
  template <class... Items>
  void write_free(const Items&... items) {
    std::ostringstream s;
    kz::write_free(s, items...);
    console_ << s.str();
    file_ << s.str();
  }

  std::ostream& console() { return console_; }
  std::ostream& file() { return file_; }

 private:
  std::ostream& console_;
  std::ostream& file_;
};

// The console line after an analysis file is closed: "<subject> was written to file NAME",
// or "could not be written" when the file could not be created (reported when it was
// opened) or not written whole (reported when it was closed).
inline void announce_analysis_file(std::ostream& console, const std::string& subject,
                                   bool written, const std::string& name) {
  write_free(console, subject + (written ? " was written to file " : " could not be written to file "),
             name);
}

}  // namespace kz
