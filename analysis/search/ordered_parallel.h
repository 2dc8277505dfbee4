// Work on chunks of items spread over threads, results taken on the calling thread in item order.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kz {

// Splits the items 0..n-1 into chunks of `chunk_size` (the last one shorter). On `threads`
// threads, work(first, end, chunk) fills a Chunk for the items [first, end); on the
// calling thread, take(first, end, chunk) receives the chunks one by one in item order.
// take returns false to stop early: no later chunk is taken and the workers stop. At most
// 2 x threads chunks exist at once, each reused, so memory stays bounded whatever n is.
// work must fill its chunk from scratch (a reused chunk holds an earlier result). With
// one thread everything runs on the calling thread. An exception thrown by work or take
// stops the workers and is thrown again here once they have ended.
template <class Chunk, class Work, class Take>
void ordered_parallel(int n, int chunk_size, int threads, Work&& work, Take&& take) {
  chunk_size = std::max(chunk_size, 1);
  const int nchunks = n <= 0 ? 0 : (n - 1) / chunk_size + 1;
  auto range = [&](int c, int& first, int& end) {
    first = c * chunk_size;
    end = std::min(n, first + chunk_size);
  };
  threads = std::max(1, std::min(threads, nchunks));
  if (threads == 1) {
    Chunk chunk;
    for (int c = 0; c < nchunks; ++c) {
      int first, end;
      range(c, first, end);
      work(first, end, chunk);
      if (!take(first, end, chunk)) return;
    }
    return;
  }

  const int slots = 2 * threads;
  // Each chunk on cache lines of its own: workers filling neighbouring chunks would
  // otherwise write to the same line at every item they add.
  struct alignas(64) Slot {
    Chunk chunk;
  };
  std::vector<Slot> chunks(static_cast<std::size_t>(slots));
  std::vector<char> ready(static_cast<std::size_t>(slots), 0);
  std::mutex mutex;
  std::condition_variable to_workers, to_taker;
  int next_claim = 0;  // first chunk no worker has claimed
  int next_take = 0;   // first chunk not yet taken
  bool stop = false;
  std::exception_ptr failure;

  auto worker = [&] {
    for (;;) {
      int c;
      {
        std::unique_lock<std::mutex> lock(mutex);
        to_workers.wait(
            lock, [&] { return stop || next_claim >= nchunks || next_claim < next_take + slots; });
        if (stop || next_claim >= nchunks) return;
        c = next_claim++;
      }
      try {
        int first, end;
        range(c, first, end);
        work(first, end, chunks[static_cast<std::size_t>(c % slots)].chunk);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
        to_taker.notify_all();
        to_workers.notify_all();
        return;
      }
      std::lock_guard<std::mutex> lock(mutex);
      ready[static_cast<std::size_t>(c % slots)] = 1;
      to_taker.notify_one();
    }
  };

  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(threads));
  // Ends the workers on every way out of this function, an exception from take included.
  struct Join {
    std::vector<std::thread>& pool;
    std::mutex& mutex;
    std::condition_variable& to_workers;
    bool& stop;
    ~Join() {
      {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
      }
      to_workers.notify_all();
      for (std::thread& t : pool) t.join();
    }
  } join{pool, mutex, to_workers, stop};
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);

  for (int c = 0; c < nchunks; ++c) {
    const std::size_t slot = static_cast<std::size_t>(c % slots);
    {
      std::unique_lock<std::mutex> lock(mutex);
      to_taker.wait(lock, [&] { return ready[slot] != 0 || failure != nullptr; });
      if (failure) break;
    }
    int first, end;
    range(c, first, end);
    const bool more = take(first, end, chunks[slot].chunk);
    {
      std::lock_guard<std::mutex> lock(mutex);
      ready[slot] = 0;
      ++next_take;
    }
    to_workers.notify_one();  // one more chunk may be claimed
    if (!more) break;
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
  }
  to_workers.notify_all();
  for (std::thread& t : pool) t.join();
  pool.clear();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kz
