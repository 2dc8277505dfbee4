// How many threads the pair searches use: the environment variable ZARN_THREADS, or every core.
#include "analysis/search/search_threads.h"

#include <cstdlib>
#include <thread>

namespace kz {

constexpr long kMaxThreads = 1024;

int threads_from_text(const char* text, int cores) {
  const int fallback = cores > 0 ? cores : 1;
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < 1) return fallback;
  return static_cast<int>(n > kMaxThreads ? kMaxThreads : n);
}

int search_threads() {
  return threads_from_text(std::getenv("ZARN_THREADS"),
                           static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace kz
