// Chunks worked on threads are taken in item order; early stops, failures, threads that cannot
// start, the memory the chunks hold, the signals the workers leave to the caller, the thread count.
#include "analysis/search/ordered_parallel.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "analysis/search/search_threads.h"
#include "tests/unit/zarn/search/refusing_starter.h"

namespace kz {
namespace {

struct Squares {
  std::vector<long> values;
};

// Chunks of `size` items each (the last one shorter), holding nothing worth counting.
auto fixed_chunks(int size) {
  return [size](int first) { return ChunkCut{first + size, 0}; };
}

// The items and chunk boundaries a run hands to take.
struct Taken {
  std::vector<long> values;
  std::vector<std::pair<int, int>> chunks;
};

template <class Cut>
Taken squares(int n, Cut cut, int threads, const ThreadStarter& start = ThreadStarter()) {
  Taken t;
  ordered_parallel<Squares>(
      n, cut, ChunkMemory(), threads,
      [](int first, int end, Squares& s) {
        s.values.clear();
        for (int i = first; i < end; ++i) s.values.push_back(static_cast<long>(i) * i);
      },
      [&](int first, int end, Squares& s) {
        EXPECT_EQ(static_cast<int>(s.values.size()), end - first);
        EXPECT_EQ(first, static_cast<int>(t.values.size()));
        t.values.insert(t.values.end(), s.values.begin(), s.values.end());
        t.chunks.emplace_back(first, end);
        return true;
      },
      start);
  return t;
}

TEST(OrderedParallel, TakesEveryItemOnceInOrder) {
  struct Case {
    int n, chunk, threads;
  };
  for (const Case& c : {Case{0, 4, 8}, Case{1, 4, 8}, Case{1000, 7, 8}, Case{1000, 1, 3},
                        Case{1000, 2000, 8}, Case{999, 10, 1}, Case{64, 1, 64}, Case{50, 0, 4}}) {
    const Taken t = squares(c.n, fixed_chunks(c.chunk), c.threads);
    ASSERT_EQ(static_cast<int>(t.values.size()), c.n) << c.n << " " << c.chunk << " " << c.threads;
    for (int i = 0; i < c.n; ++i)
      ASSERT_EQ(t.values[static_cast<std::size_t>(i)], static_cast<long>(i) * i);
  }
}

// Chunks cut from the items themselves (uneven, one item up to 40) are the same whatever the
// thread count and however many threads could be started: 0 started runs everything on the
// calling thread, the others go on with the threads they have.
TEST(OrderedParallel, ThreadsThatCannotStart) {
  const int n = 5000;
  int cuts = 0;  // cut is called once per chunk, however the work is done
  auto uneven = [&cuts](int first) {
    ++cuts;
    return ChunkCut{first + 1 + (first * 7919) % 40, 0};
  };
  const Taken reference = squares(n, uneven, 1);
  ASSERT_EQ(static_cast<int>(reference.values.size()), n);
  struct Case {
    int threads, allowed;
    bool bad_alloc;
  };
  for (const Case& c : {Case{8, 0, false}, Case{8, 1, false}, Case{8, 5, false}, Case{8, 0, true},
                        Case{64, 3, true}, Case{8, 8, false}}) {
    SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.allowed) + " start");
    int started = 0;
    cuts = 0;
    const Taken t = squares(n, uneven, c.threads, refusing_after(c.allowed, started, c.bad_alloc));
    EXPECT_EQ(started, c.allowed);
    EXPECT_EQ(cuts, static_cast<int>(reference.chunks.size()));
    EXPECT_EQ(t.values, reference.values);
    EXPECT_EQ(t.chunks, reference.chunks);
  }
}

// The signals that end a run reach the calling thread alone, which holds the staging names
// their handler removes: every worker has them blocked, and the caller's mask is as it was.
TEST(OrderedParallel, WorkersLeaveTheEndingSignalsToTheCaller) {
  const int ending[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGXCPU};
  auto blocked = [&ending] {
    sigset_t mask;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    int count = 0;
    for (const int sig : ending) count += sigismember(&mask, sig);
    return count;
  };
  const int caller_blocked = blocked();
  ASSERT_EQ(caller_blocked, 0);
  const pthread_t caller = ::pthread_self();
  std::atomic<int> on_workers{0};
  std::atomic<int> unblocked{0};
  ordered_parallel<Squares>(
      1000, fixed_chunks(10), ChunkMemory(), 4,
      [&](int, int, Squares&) {
        if (::pthread_equal(::pthread_self(), caller)) return;
        ++on_workers;
        if (blocked() != static_cast<int>(std::size(ending))) ++unblocked;
      },
      [](int, int, Squares&) { return true; });
  EXPECT_GT(on_workers.load(), 0);
  EXPECT_EQ(unblocked.load(), 0);
  EXPECT_EQ(blocked(), caller_blocked);
}

TEST(OrderedParallel, StopsWhenTakeDeclines) {
  for (int threads : {1, 8}) {
    int last_first = -1;
    ordered_parallel<Squares>(
        10000, fixed_chunks(5), ChunkMemory(), threads, [](int, int, Squares&) {},
        [&](int first, int, Squares&) {
          last_first = first;
          return first < 50;
        });
    EXPECT_EQ(last_first, 50) << threads;
  }
}

TEST(OrderedParallel, FailuresReachTheCaller) {
  for (int threads : {1, 8}) {
    EXPECT_THROW(ordered_parallel<Squares>(
                     1000, fixed_chunks(3), ChunkMemory(), threads,
                     [](int first, int, Squares&) {
                       if (first == 300) throw std::runtime_error("work");
                     },
                     [](int, int, Squares&) { return true; }),
                 std::runtime_error);
    EXPECT_THROW(ordered_parallel<Squares>(
                     1000, fixed_chunks(3), ChunkMemory(), threads, [](int, int, Squares&) {},
                     [](int first, int, Squares&) -> bool {
                       if (first == 30) throw std::runtime_error("take");
                       return true;
                     }),
                 std::runtime_error);
    EXPECT_THROW(ordered_parallel<Squares>(
                     1000,
                     [](int first) {
                       if (first == 600) throw std::runtime_error("cut");
                       return ChunkCut{first + 3, 0};
                     },
                     ChunkMemory(), threads, [](int, int, Squares&) {},
                     [](int, int, Squares&) { return true; }),
                 std::runtime_error);
  }
}

// The bytes all Chunks hold at a time, and the most they ever held.
struct Ledger {
  std::mutex mutex;
  std::size_t held = 0, peak = 0;
  void change(std::size_t add, std::size_t remove) {
    std::lock_guard<std::mutex> lock(mutex);
    held = held + add - remove;
    peak = std::max(peak, held);
  }
};

// A Chunk that holds what it was filled with, as growing vectors do: the most of any chunk
// since it was last emptied (replaced by a new Chunk).
class HeldChunk {
 public:
  HeldChunk() = default;
  HeldChunk(const HeldChunk&) = delete;
  HeldChunk& operator=(const HeldChunk&) = delete;
  HeldChunk& operator=(HeldChunk&& other) noexcept {
    release();
    std::swap(ledger_, other.ledger_);
    std::swap(bytes_, other.bytes_);
    return *this;
  }
  ~HeldChunk() { release(); }
  void grow_to(Ledger& ledger, std::size_t bytes) {
    ledger_ = &ledger;
    if (bytes > bytes_) ledger.change(bytes, bytes_);
    bytes_ = std::max(bytes_, bytes);
  }

 private:
  void release() {
    if (ledger_ != nullptr) ledger_->change(0, bytes_);
    bytes_ = 0;
  }
  Ledger* ledger_ = nullptr;
  std::size_t bytes_ = 0;
};

// Chunks of one item each whose sizes swing between tiny and near the budget, on many more
// threads than the budget has room for: what the Chunks hold together never exceeds the
// budget, and a chunk larger than the budget alone is still worked (with nothing else held).
TEST(OrderedParallel, ChunksHoldAtMostTheBudget) {
  const std::size_t budget = 1000;
  struct Case {
    const char* what;
    std::vector<std::size_t> bytes;  // repeated over the items
    std::size_t keep, most;          // most: the peak allowed
  };
  const std::vector<Case> cases = {
      {"swinging sizes", {1, 700, 3, 3, 400, 999, 2, 650, 5}, 1000, budget},
      {"swinging sizes, large chunks emptied", {1, 700, 3, 3, 400, 999, 2, 650, 5}, 10, budget},
      {"all large", {600}, 1000, budget},
      {"one chunk beyond the budget", {5, 5, 3000, 5, 200}, 1000, 3000},
  };
  for (const Case& c : cases)
    for (int threads : {1, 8, 64}) {
      SCOPED_TRACE(std::string(c.what) + ", threads " + std::to_string(threads));
      const int n = 600;
      auto bytes_of = [&](int item) {
        return c.bytes[static_cast<std::size_t>(item) % c.bytes.size()];
      };
      Ledger ledger;
      int taken = 0;
      ordered_parallel<HeldChunk>(
          n,
          [&](int first) {
            return ChunkCut{first + 1, bytes_of(first)};
          },
          ChunkMemory{budget, c.keep}, threads,
          [&](int first, int, HeldChunk& chunk) {
            chunk.grow_to(ledger, bytes_of(first));
            std::this_thread::yield();
          },
          [&](int first, int, HeldChunk&) {
            EXPECT_EQ(first, taken);
            ++taken;
            return true;
          });
      EXPECT_EQ(taken, n);
      EXPECT_LE(ledger.peak, c.most);
      EXPECT_EQ(ledger.held, 0u);  // every Chunk is gone
    }
}

TEST(SearchThreads, CountFromTheEnvironmentText) {
  struct Case {
    const char* text;
    int cores, expected;
  };
  for (const Case& c : {Case{nullptr, 8, 8}, Case{"", 8, 8}, Case{"3", 8, 3}, Case{"1", 8, 1},
                        Case{"16", 8, 16}, Case{"0", 8, 8}, Case{"-2", 8, 8}, Case{"four", 8, 8},
                        Case{"4x", 8, 8}, Case{"99999", 8, 1024}, Case{nullptr, 0, 1}})
    EXPECT_EQ(threads_from_text(c.text, c.cores), c.expected) << (c.text ? c.text : "(unset)");
}

}  // namespace
}  // namespace kz
