// A thread starter for tests that starts a given number of threads and then refuses.
#pragma once
#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "analysis/search/ordered_parallel.h"

namespace kz {

// A starter that starts `allowed` threads and then refuses, as the system does when it
// runs out of threads (or, with `bad_alloc`, of memory); counts the threads it started.
inline ThreadStarter refusing_after(int allowed, int& started, bool bad_alloc = false) {
  return [allowed, bad_alloc, &started](std::function<void()> body) {
    if (started == allowed) {
      if (bad_alloc) throw std::bad_alloc();
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    ++started;
    return std::thread(std::move(body));
  };
}

}  // namespace kz
