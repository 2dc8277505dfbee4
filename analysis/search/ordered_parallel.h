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
#include <type_traits>
#include <vector>

#include "Model/interrupt_cleanup.h"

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

namespace ordered_parallel_detail {

// Takes the chunks [first, next(first).end) one after another on the calling thread, one
// Chunk reused, until the items end or take returns false.
template <class Chunk, class Next, class Work, class Take>
void on_calling_thread(int n, Next&& next, const ChunkMemory& memory, Work& work, Take& take) {
  Chunk chunk;
  std::size_t held = 0;
  for (int first = 0; first < n;) {
    const ChunkCut c = next(first);
    held = std::max(held, c.bytes);
    work(first, c.end, chunk);
    if (!take(first, c.end, chunk)) return;
    if (held > memory.keep) {
      chunk = Chunk();
      held = 0;
    }
    first = c.end;
  }
}

// The chunks of a plan, filled by worker threads and taken in order on the calling thread.
// Workers claim chunks in order, each into a Slot that no chunk in flight (claimed and not
// yet taken) uses, while the memory allows; the taker waits for the next chunk to be
// ready, hands it to take and makes its Slot idle again.
template <class Chunk, class Work, class Take>
class ChunkRelay {
 public:
  ChunkRelay(const std::vector<ChunkCut>& plan, const ChunkMemory& memory, int threads,
             Work& work, Take& take)
      : plan_(plan),
        memory_(memory),
        nchunks_(static_cast<int>(plan.size())),
        slots_(2 * threads),
        work_(work),
        take_(take),
        chunks_(static_cast<std::size_t>(slots_)),
        idle_(static_cast<std::size_t>(slots_)),
        slot_of_chunk_(static_cast<std::size_t>(slots_)) {
    for (int k = 0; k < slots_; ++k) idle_[static_cast<std::size_t>(k)] = slots_ - 1 - k;
  }
  ChunkRelay(const ChunkRelay&) = delete;
  ChunkRelay& operator=(const ChunkRelay&) = delete;
  // Ends the workers on every way out, an exception from take included.
  ~ChunkRelay() { end_workers(); }

  // Starts up to `threads` workers through `start` (std::thread when empty), as many as
  // the system allows; returns how many started. The workers start with the signals that
  // end a run blocked, so those reach the calling thread alone: it holds the staging names,
  // and a copy taken by a worker would not wait for a cleanup already under way there.
  int start_workers(int threads, const ThreadStarter& start) {
    const SignalsDeferred blocked_in_workers;
    try {
      pool_.reserve(static_cast<std::size_t>(threads));
      for (int t = 0; t < threads; ++t) {
        auto body = [this] { work_loop(); };
        pool_.push_back(start ? start(body) : std::thread(body));
      }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    return static_cast<int>(pool_.size());
  }

  // Hands the chunks to take in order, until the last one or until take returns false;
  // then ends the workers and throws again what a worker threw.
  void take_in_order() {
    for (int c = 0; c < nchunks_; ++c) {
      Slot* s = wait_until_ready(c);
      if (s == nullptr) break;
      const bool more = take_(first_of(c), end_of(c), s->chunk);
      release(c, *s);
      if (!more) break;
    }
    end_workers();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  // Each Chunk on cache lines of its own: workers filling neighbouring chunks would
  // otherwise write to the same line at every item they add.
  struct alignas(64) Slot {
    Chunk chunk;
    std::size_t held = 0;  // bytes the Chunk may hold
    bool ready = false;    // filled, not yet taken
  };

  int first_of(int c) const { return c == 0 ? 0 : plan_[static_cast<std::size_t>(c - 1)].end; }
  int end_of(int c) const { return plan_[static_cast<std::size_t>(c)].end; }
  // The slot of a chunk in flight; chunk c is recorded at c % slots.
  Slot& slot_of(int c) {
    return chunks_[static_cast<std::size_t>(
        slot_of_chunk_[static_cast<std::size_t>(c % slots_)])];
  }

  // The rest, with `mutex_` held.
  void empty_slot(Slot& s) {
    s.chunk = Chunk();
    held_total_ -= s.held;
    s.held = 0;
  }
  // Whether chunk next_claim_ may be claimed now, idle slots being emptied if need be.
  bool claimable() const {
    if (next_claim_ >= nchunks_ || idle_.empty()) return false;
    return next_claim_ == next_take_ ||
           flight_held_ + plan_[static_cast<std::size_t>(next_claim_)].bytes <= memory_.budget;
  }
  // Claims chunk next_claim_ into the idle slot taken last, if it may be claimed.
  bool try_claim() {
    if (!claimable()) return false;
    Slot& s = chunks_[static_cast<std::size_t>(idle_.back())];
    const std::size_t bytes = plan_[static_cast<std::size_t>(next_claim_)].bytes;
    auto need = [&] { return held_total_ - s.held + std::max(s.held, bytes); };
    // The other idle slots, those taken longest ago first, then this one.
    for (std::size_t k = 0; k + 1 < idle_.size() && need() > memory_.budget; ++k)
      empty_slot(chunks_[static_cast<std::size_t>(idle_[k])]);
    if (need() > memory_.budget) empty_slot(s);
    held_total_ = need();
    s.held = std::max(s.held, bytes);
    flight_held_ += s.held;
    slot_of_chunk_[static_cast<std::size_t>(next_claim_ % slots_)] = idle_.back();
    idle_.pop_back();
    ++next_claim_;
    most_in_flight_ = std::max(most_in_flight_, next_claim_ - next_take_);
    return true;
  }

  // A worker: claims chunks and fills them until none is left or the run stops.
  void work_loop() {
    for (;;) {
      int c;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
          if (stop_ || next_claim_ >= nchunks_) return;
          if (try_claim()) break;
          ++sleeping_;
          to_workers_.wait(lock);
          --sleeping_;
        }
        c = next_claim_ - 1;
      }
      Slot& s = slot_of(c);
      try {
        work_(first_of(c), end_of(c), s.chunk);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        stop_ = true;
        to_taker_.notify_all();
        to_workers_.notify_all();
        return;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      s.ready = true;
      if (c == next_take_) to_taker_.notify_one();  // the chunk the taker waits for
    }
  }

  // The taker: the slot of chunk c once it is filled, or null when a worker failed.
  Slot* wait_until_ready(int c) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!failure_ && !(c < next_claim_ && slot_of(c).ready)) {
      // The workers are woken before the taker waits, so that the chunk is sure to come.
      if (sleeping_ > 0 && claimable()) to_workers_.notify_all();
      to_taker_.wait(lock);
    }
    return failure_ ? nullptr : &slot_of(c);
  }

  // The taker, once chunk c (in slot s) is taken: the slot is idle again, emptied if it
  // held more than memory.keep.
  void release(int c, Slot& s) {
    // No worker touches the slot, nor its held, before it is idle again.
    const bool give_back = s.held > memory_.keep;
    if (give_back) s.chunk = Chunk();
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      flight_held_ -= s.held;
      if (give_back) {
        held_total_ -= s.held;
        s.held = 0;
      }
      s.ready = false;
      idle_.push_back(slot_of_chunk_[static_cast<std::size_t>(c % slots_)]);
      ++next_take_;
      // Sleeping workers are woken once half the chunks in flight at most are taken, not
      // at every chunk: a wake-up costs the taker a system call, and this one buys several
      // chunks.
      wake = sleeping_ > 0 && 2 * (next_claim_ - next_take_) <= most_in_flight_ && claimable();
    }
    if (wake) to_workers_.notify_all();
  }

  void end_workers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    to_workers_.notify_all();
    for (std::thread& t : pool_) t.join();
    pool_.clear();
  }

  const std::vector<ChunkCut>& plan_;  // chunk c: items [first_of(c), plan_[c].end)
  const ChunkMemory memory_;
  const int nchunks_;
  const int slots_;  // two per thread
  Work& work_;
  Take& take_;
  std::vector<Slot> chunks_;
  std::vector<std::thread> pool_;
  std::mutex mutex_;
  std::condition_variable to_workers_, to_taker_;
  // Guarded by `mutex_`:
  // The slots that hold no chunk in flight, the one taken last at the back: a claim takes
  // that one, so a few slots are used over and over, and their memory with them.
  std::vector<int> idle_;
  std::vector<int> slot_of_chunk_;  // chunk c at c % slots
  int next_claim_ = 0;              // first chunk no worker has claimed
  int next_take_ = 0;               // first chunk not yet taken
  int sleeping_ = 0;                // workers waiting for a chunk they may claim
  int most_in_flight_ = 0;          // the most chunks in flight at once so far
  std::size_t held_total_ = 0;      // sum of the slots' held
  std::size_t flight_held_ = 0;     // sum of the held of the slots with a chunk in flight
  bool stop_ = false;
  std::exception_ptr failure_;
};

}  // namespace ordered_parallel_detail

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
  using namespace ordered_parallel_detail;
  // The chunk beginning at `first`, never empty and never beyond the items.
  auto cut_at = [&](int first) {
    ChunkCut c = cut(first);
    c.end = std::min(n, std::max(first + 1, c.end));
    return c;
  };
  if (std::min(threads, n) <= 1) {
    on_calling_thread<Chunk>(n, cut_at, memory, work, take);
    return;
  }
  std::vector<ChunkCut> plan;  // chunk c: items [c ? plan[c-1].end : 0, plan[c].end)
  for (int first = 0; first < n; first = plan.back().end) plan.push_back(cut_at(first));
  threads = std::min(threads, static_cast<int>(plan.size()));
  if (threads > 1) {
    ChunkRelay<Chunk, std::remove_reference_t<Work>, std::remove_reference_t<Take>> relay(
        plan, memory, threads, work, take);
    if (relay.start_workers(threads, start) > 0) {
      relay.take_in_order();
      return;
    }
  }
  // One chunk, or no thread could be started: the plan's chunks on the calling thread.
  std::size_t next = 0;
  on_calling_thread<Chunk>(
      n, [&](int) { return plan[next++]; }, memory, work, take);
}

}  // namespace kz
