// A test double of the outside package's library: records every call as a line of text.
#pragma once
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/rdf/quarn_library.h"

namespace kz {

class RecordingQuarnLibrary : public QuarnLibrary {
 public:
  // One line per call: the call, its texts as passed (at their lengths) and numbers.
  std::vector<std::string> calls;
  // Values of the transfers by field name: texts as passed, numbers and tables as bytes.
  std::vector<std::pair<std::string, std::string>> values;
  // What the console held when the first call came (set when `console` is given).
  std::ostringstream* console = nullptr;
  std::string console_at_first_call;
  // The call (the first word of its line, e.g. "put") that fails, returning 1, at its
  // `fail_at`-th time (from 1); "" fails none.
  std::string fail_call;
  int fail_at = 1;
  // Each put appends its line to the selected destination file, as the library writes
  // the block there.
  bool write_puts = false;

  int activate_session(const char* name, const int& name_len, const int& mode,
                       const float& value) override {
    std::ostringstream line;
    line << "activate " << text(name, name_len) << " " << name_len << " " << mode << " "
         << value;
    return record(line.str());
  }
  int assign_handle(const char* handle, const int& handle_len, const char* type,
                    const int& type_len) override {
    return record("assign " + text(handle, handle_len) + " " + text(type, type_len));
  }
  int transfer(const char* field, const int& field_len, const char* direction,
               const int& direction_len, const char* type, const int& type_len,
               const void* value, const int& ndims, const int& size) override {
    const std::string kind = text(type, type_len);
    std::size_t bytes = static_cast<std::size_t>(size);
    if (kind == "int32" || kind == "float32") bytes = 4;
    if (kind == "float64") bytes = 8;
    if (kind == "float32[]") bytes = 4 * static_cast<std::size_t>(size);
    if (kind == "float64[]") bytes = 8 * static_cast<std::size_t>(size);
    values.emplace_back(text(field, field_len),
                        std::string(static_cast<const char*>(value), bytes));
    return record("transfer " + text(field, field_len) + " " + text(direction, direction_len) +
                  " " + kind + " " + std::to_string(ndims) + " " + std::to_string(size));
  }
  int select_destination(const char* destination, const int& destination_len,
                         const char* destination_type,
                         const int& destination_type_len) override {
    destination_ = text(destination, destination_len);
    destination_.erase(destination_.find_last_not_of(' ') + 1);
    return record("select [" + text(destination, destination_len) + "] " +
                  text(destination_type, destination_type_len));
  }
  int put(const char* handle, const int& handle_len, const char* what, const int& what_len,
          const int& flag, const char* status, const int& status_len, const char* description,
          const int& description_len) override {
    const std::string line = "put " + text(handle, handle_len) + " " + text(what, what_len) +
                             " " + std::to_string(flag) + " [" + text(status, status_len) +
                             "] " + text(description, description_len);
    if (write_puts) {
      std::ofstream file(destination_, std::ios::app);
      file << line << '\n';
    }
    return record(line);
  }
  int release_handle(const char* handle, const int& handle_len) override {
    return record("release " + text(handle, handle_len));
  }
  int deactivate_session() override { return record("deactivate"); }

  // The value of the n-th transfer (0-based) of a field, e.g. the second block's y.
  std::string value(const std::string& field, int n = 0) const {
    for (const auto& v : values)
      if (v.first == field && n-- == 0) return v.second;
    return "";
  }
  template <class Real>
  std::vector<Real> table(const std::string& field, int n = 0) const {
    const std::string bytes = value(field, n);
    std::vector<Real> out(bytes.size() / sizeof(Real));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
  }

 private:
  static std::string text(const char* p, int n) { return std::string(p, static_cast<std::size_t>(n)); }
  int record(const std::string& line) {
    if (calls.empty() && console != nullptr) console_at_first_call = console->str();
    calls.push_back(line);
    const bool failing = line.substr(0, line.find(' ')) == fail_call && ++seen_ == fail_at;
    return failing ? 1 : 0;
  }
  std::string destination_;
  int seen_ = 0;
};

}  // namespace kz
