// Work on chunks of items spread over threads, results taken on the calling thread in item order.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace kz {

// Starts a thread running `body`; throws std::system_error or std::bad_alloc when the
// system refuses one. An empty starter is std::thread itself. A class rather than an
// alias, so that the run's search settings (search_method.h) can name it without
// including <thread>.
struct ThreadStarter : std::function<std::thread(std::function<void()>)> {
  using std::function<std::thread(std::function<void()>)>::function;
};

// The chunk that begins at a given item: the item after its last, and the most memory
// (bytes) a Chunk can hold once work has filled it with this chunk.
struct ChunkCut {
  int end;
  std::size_t bytes;
};

// The memory the Chunks may hold, in bytes.
struct ChunkMemory {
  // All Chunks together: those being filled, those waiting to be taken and idle ones.
  std::size_t budget = std::numeric_limits<std::size_t>::max();
  // A Chunk that held more is emptied once it has been taken.
  std::size_t keep = std::numeric_limits<std::size_t>::max();
};

// Splits the items 0..n-1 into chunks: cut(first) gives the chunk that begins at `first`.
// cut is called once per chunk, in item order (on threads, for every chunk before any
// work), so the chunks depend on cut alone and never on timing. On up to `threads`
// threads, work(first, end, chunk) fills a Chunk for the items [first, end); on the
// calling thread, take(first, end, chunk) receives the chunks one by one in item order.
// take returns false to stop early: no later chunk is taken and the workers stop. At most
// 2 x threads Chunks exist, each reused; work must fill its Chunk from scratch (a reused
// one holds an earlier result).
//
// A Chunk is counted as holding the bytes of the largest chunk it was filled with since it
// was last emptied. A chunk is claimed for work only while all Chunks together stay within
// memory.budget, idle Chunks being emptied first to make room; when no chunk is being
// worked on or waiting to be taken, the next one is claimed whatever its size, so the work
// always goes on. A Chunk that held more than memory.keep is emptied once taken.
//
// Threads are started through `start`. When one cannot be started, the work goes on with
// the threads already started, or on the calling thread when none started; the chunks
// and what take receives are the same. With one thread everything runs on the calling
// thread. An exception thrown by cut, work or take stops the workers and is thrown again
// here once they have ended.
template <class Chunk, class Cut, class Work, class Take>
void ordered_parallel(int n, Cut&& cut, const ChunkMemory& memory, int threads, Work&& work,
                      Take&& take, const ThreadStarter& start = ThreadStarter()) {
  // The chunk beginning at `first`, never empty and never beyond the items.
  auto cut_at = [&](int first) {
    ChunkCut c = cut(first);
    c.end = std::min(n, std::max(first + 1, c.end));
    return c;
  };
  auto on_calling_thread = [&] {
    Chunk chunk;
    std::size_t held = 0;
    for (int first = 0; first < n;) {
      const ChunkCut c = cut_at(first);
      held = std::max(held, c.bytes);
      work(first, c.end, chunk);
      if (!take(first, c.end, chunk)) return;
      if (held > memory.keep) {
        chunk = Chunk();
        held = 0;
      }
      first = c.end;
    }
  };
  if (std::min(threads, n) <= 1) {
    on_calling_thread();
    return;
  }
  std::vector<ChunkCut> plan;  // chunk c: items [c ? plan[c-1].end : 0, plan[c].end)
  for (int first = 0; first < n; first = plan.back().end) plan.push_back(cut_at(first));
  const int nchunks = static_cast<int>(plan.size());
  auto first_of = [&](int c) { return c == 0 ? 0 : plan[static_cast<std::size_t>(c - 1)].end; };
  auto end_of = [&](int c) { return plan[static_cast<std::size_t>(c)].end; };
  threads = std::min(threads, nchunks);
  if (threads <= 1) {
    on_calling_thread();
    return;
  }

  const int slots = 2 * threads;
  // Each Chunk on cache lines of its own: workers filling neighbouring chunks would
  // otherwise write to the same line at every item they add.
  struct alignas(64) Slot {
    Chunk chunk;
    std::size_t held = 0;  // bytes the Chunk may hold
    bool ready = false;    // filled, not yet taken
  };
  std::vector<Slot> chunks(static_cast<std::size_t>(slots));
  std::mutex mutex;
  std::condition_variable to_workers, to_taker;
  // Guarded by `mutex`:
  // The slots that hold no chunk in flight (claimed and not yet taken), the one taken last
  // at the back: a claim takes that one, so a few slots are used over and over, and their
  // memory with them.
  std::vector<int> idle(static_cast<std::size_t>(slots));
  for (int k = 0; k < slots; ++k) idle[static_cast<std::size_t>(k)] = slots - 1 - k;
  std::vector<int> slot_of_chunk(static_cast<std::size_t>(slots));  // chunk c at c % slots
  int next_claim = 0;           // first chunk no worker has claimed
  int next_take = 0;            // first chunk not yet taken
  int sleeping = 0;             // workers waiting for a chunk they may claim
  int most_in_flight = 0;       // the most chunks in flight at once so far
  std::size_t held_total = 0;   // sum of the slots' held
  std::size_t flight_held = 0;  // sum of the held of the slots with a chunk in flight
  bool stop = false;
  std::exception_ptr failure;
  auto slot_of = [&](int c) -> Slot& {
    return chunks[static_cast<std::size_t>(slot_of_chunk[static_cast<std::size_t>(c % slots)])];
  };
  auto empty_slot = [&](Slot& s) {
    s.chunk = Chunk();
    held_total -= s.held;
    s.held = 0;
  };

  // Whether chunk next_claim may be claimed now, idle slots being emptied if need be.
  auto claimable = [&] {
    if (next_claim >= nchunks || idle.empty()) return false;
    return next_claim == next_take ||
           flight_held + plan[static_cast<std::size_t>(next_claim)].bytes <= memory.budget;
  };
  // Claims chunk next_claim if it may be; with `mutex` held.
  auto try_claim = [&]() -> bool {
    if (!claimable()) return false;
    Slot& s = chunks[static_cast<std::size_t>(idle.back())];
    const std::size_t bytes = plan[static_cast<std::size_t>(next_claim)].bytes;
    auto need = [&] { return held_total - s.held + std::max(s.held, bytes); };
    // The other idle slots, those taken longest ago first, then this one.
    for (std::size_t k = 0; k + 1 < idle.size() && need() > memory.budget; ++k)
      empty_slot(chunks[static_cast<std::size_t>(idle[k])]);
    if (need() > memory.budget) empty_slot(s);
    held_total = need();
    s.held = std::max(s.held, bytes);
    flight_held += s.held;
    slot_of_chunk[static_cast<std::size_t>(next_claim % slots)] = idle.back();
    idle.pop_back();
    ++next_claim;
    most_in_flight = std::max(most_in_flight, next_claim - next_take);
    return true;
  };

  auto worker = [&] {
    for (;;) {
      int c;
      {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
          if (stop || next_claim >= nchunks) return;
          if (try_claim()) break;
          ++sleeping;
          to_workers.wait(lock);
          --sleeping;
        }
        c = next_claim - 1;
      }
      Slot& s = slot_of(c);
      try {
        work(first_of(c), end_of(c), s.chunk);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
        to_taker.notify_all();
        to_workers.notify_all();
        return;
      }
      std::lock_guard<std::mutex> lock(mutex);
      s.ready = true;
      if (c == next_take) to_taker.notify_one();  // the chunk the taker waits for
    }
  };

  std::vector<std::thread> pool;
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
  try {
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) pool.push_back(start ? start(worker) : std::thread(worker));
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  if (pool.empty()) {
    on_calling_thread();
    return;
  }

  for (int c = 0; c < nchunks; ++c) {
    Slot* s;
    {
      std::unique_lock<std::mutex> lock(mutex);
      while (!failure && !(c < next_claim && slot_of(c).ready)) {
        // The workers are woken before the taker waits, so that the chunk is sure to come.
        if (sleeping > 0 && claimable()) to_workers.notify_all();
        to_taker.wait(lock);
      }
      if (failure) break;
      s = &slot_of(c);
    }
    const bool more = take(first_of(c), end_of(c), s->chunk);
    // No worker touches the slot, nor its held, before it is idle again.
    const bool give_back = s->held > memory.keep;
    if (give_back) s->chunk = Chunk();
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex);
      flight_held -= s->held;
      if (give_back) {
        held_total -= s->held;
        s->held = 0;
      }
      s->ready = false;
      idle.push_back(slot_of_chunk[static_cast<std::size_t>(c % slots)]);
      ++next_take;
      // Sleeping workers are woken once half the chunks in flight at most are taken, not
      // at every chunk: a wake-up costs the taker a system call, and this one buys several
      // chunks.
      wake = sleeping > 0 && 2 * (next_claim - next_take) <= most_in_flight && claimable();
    }
    if (wake) to_workers.notify_all();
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
