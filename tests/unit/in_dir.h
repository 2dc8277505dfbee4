// A test's working directory, changed for as long as an object lives.
#pragma once
#include <filesystem>

namespace kz {

// Makes `path` the working directory and goes back to the previous one at the end of
// the scope (for steps that make their files in the working directory).
class InDir {
 public:
  explicit InDir(const std::filesystem::path& path) : back_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~InDir() { std::filesystem::current_path(back_); }
  InDir(const InDir&) = delete;
  InDir& operator=(const InDir&) = delete;

 private:
  std::filesystem::path back_;
};

}  // namespace kz
