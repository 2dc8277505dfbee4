// A private directory for one fuzzing process, removed with its files at exit.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace kz_fuzz {

struct PrivateDir {
  std::string path;
  explicit PrivateDir(const char* tag) {
    std::string pattern = std::string("/tmp/kz_") + tag + "_fuzz_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~PrivateDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace kz_fuzz
