// Chunks worked on threads are taken in item order; early stops, failures, the thread count.
#include "analysis/search/ordered_parallel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "analysis/search/search_threads.h"

namespace kz {
namespace {

struct Squares {
  std::vector<long> values;
};

TEST(OrderedParallel, TakesEveryItemOnceInOrder) {
  struct Case {
    int n, chunk, threads;
  };
  for (const Case& c : {Case{0, 4, 8}, Case{1, 4, 8}, Case{1000, 7, 8}, Case{1000, 1, 3},
                        Case{1000, 2000, 8}, Case{999, 10, 1}, Case{64, 1, 64}}) {
    std::vector<long> taken;
    ordered_parallel<Squares>(
        c.n, c.chunk, c.threads,
        [](int first, int end, Squares& s) {
          s.values.clear();
          for (int i = first; i < end; ++i) s.values.push_back(static_cast<long>(i) * i);
        },
        [&](int first, int end, Squares& s) {
          EXPECT_EQ(static_cast<int>(s.values.size()), end - first);
          EXPECT_EQ(first, static_cast<int>(taken.size()));
          taken.insert(taken.end(), s.values.begin(), s.values.end());
          return true;
        });
    ASSERT_EQ(static_cast<int>(taken.size()), c.n) << c.n << " " << c.chunk << " " << c.threads;
    for (int i = 0; i < c.n; ++i)
      ASSERT_EQ(taken[static_cast<std::size_t>(i)], static_cast<long>(i) * i);
  }
}

TEST(OrderedParallel, StopsWhenTakeDeclines) {
  for (int threads : {1, 8}) {
    int last_first = -1;
    ordered_parallel<Squares>(
        10000, 5, threads, [](int, int, Squares&) {},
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
                     1000, 3, threads,
                     [](int first, int, Squares&) {
                       if (first == 300) throw std::runtime_error("work");
                     },
                     [](int, int, Squares&) { return true; }),
                 std::runtime_error);
    EXPECT_THROW(ordered_parallel<Squares>(
                     1000, 3, threads, [](int, int, Squares&) {},
                     [](int first, int, Squares&) -> bool {
                       if (first == 30) throw std::runtime_error("take");
                       return true;
                     }),
                 std::runtime_error);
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
