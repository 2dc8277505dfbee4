// How a run searches its pairs: the plain loop over every model atom, or the grid on threads.
#pragma once

namespace kz {

struct ThreadStarter;  // analysis/search/ordered_parallel.h

// Chosen once per run and handed to every pair search (search_pairs, pair_search.h). The
// plain loop is the reference, what the tests and the benchmark compare against; the grid
// gives the same bits on any number of threads, and the program searches the grid.
struct PairSearch {
  enum class Method { kPlainLoop, kGrid };
  Method method = Method::kGrid;
  int threads = 1;  // the grid's threads (1 or less: the calling thread alone)
  // How the grid's threads are started; null: as std::thread does (tests refuse some).
  const ThreadStarter* start = nullptr;
};

}  // namespace kz
