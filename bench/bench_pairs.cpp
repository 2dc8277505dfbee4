// Times one pair search of the analysis program on a structure file: plain loop or grid search.
//
//   bench_pairs histograms FILE LAYERS RMAX DR THREADS
//   bench_pairs distances  FILE LAYERS A B THREADS
//
// THREADS 0 runs the plain loop, n >= 1 the grid search on n threads: the two
// implementations of the analysis program's pair search, each through the analysis that
// uses it (accumulate_pairs, partners_in_range) with its PairSearch. The structure file
// is read and the model built as the program does (its console output is discarded);
// only the search is timed. Prints one line: the seconds, the number of pairs found and a
// checksum of every result bit, so that runs can be compared for equality.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Model/console.h"
#include "analysis/crystal/cell_summary.h"
#include "analysis/geometry/distance_search.h"
#include "analysis/crystal/model_builder.h"
#include "analysis/rdf/pair_accumulation.h"
#include "analysis/zarn.h"

namespace {

// What the searches read: the file's atoms, the summary's counts and weighting, the model.
struct Loaded {
  kz::StructureFile file;
  kz::DerivedCell cell;
  kz::ModelAtoms model;
};

// FNV-1a over bytes, to compare results between runs.
struct Checksum {
  std::uint64_t h = 1469598103934665603ull;
  void add(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
};

Loaded load(const std::string& file, int layers) {
  Loaded run;
  std::istringstream in("\n" + std::to_string(layers) + "\n");
  std::ostringstream out;
  kz::Console con{in, out};
  run.file = kz::read_structure_file_named(con, file);
  run.cell = kz::cell_summary(con, run.file);
  run.model = kz::build_model(con, run.file, run.cell);
  return run;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// THREADS of the command line: 0 the plain loop, n >= 1 the grid on n threads.
kz::PairSearch search_of(int threads) {
  if (threads < 1) return kz::PairSearch{kz::PairSearch::Method::kPlainLoop, 1, nullptr};
  return kz::PairSearch{kz::PairSearch::Method::kGrid, threads, nullptr};
}

int histograms(const Loaded& run, float rmax, float dr, int threads) {
  const int npoints = static_cast<int>(std::lround(rmax / dr));
  const int ntypes = run.file.ntypes();
  kz::PairHistograms hist;
  hist.reset(ntypes, npoints);
  std::vector<float> factor, weights;
  for (const kz::TypeCount& t : run.cell.type_counts)
    factor.push_back(1.0f / (static_cast<float>(t.count) * dr));
  for (const kz::CellAtom& a : run.file.cell_atoms) weights.push_back(a.weight);
  const kz::PairLoop loop{run.model,
                          run.model.origin_first(),
                          run.model.origin_last(),
                          kz::PairLoopSettings{dr, dr, npoints, run.cell.weighting_mode},
                          factor,
                          weights,
                          kz::OriginProgress()};
  const auto start = std::chrono::steady_clock::now();
  const bool below = kz::accumulate_pairs(loop, search_of(threads), hist);
  const double t = seconds_since(start);
  // Pairs counted (weighted: their weights), every bin's value over its origin type's factor.
  double pairs = 0.0;
  for (int p = 1; p <= ntypes; ++p)
    for (int q = 1; q <= ntypes; ++q)
      for (int m = 0; m <= npoints; ++m) pairs += hist.at(p, q, m) / factor[p - 1];
  Checksum sum;
  sum.add(hist.values.data(), hist.values.size() * sizeof(float));
  sum.add(&below, sizeof below);
  std::printf("seconds=%.4f pairs=%.0f checksum=%016llx\n", t, pairs,
              static_cast<unsigned long long>(sum.h));
  return 0;
}

int distances(const Loaded& run, float a, float b, int threads) {
  // The range as the distance analysis works it out, with every model atom as origin.
  const float centre = b > a ? (b + a) * 0.5f : a;
  const float half_width = b > a ? (b - a) * 0.5f : b;
  std::vector<int> origins;
  for (int i = 1; i <= run.model.count(); ++i) origins.push_back(i);
  long long pairs = 0;
  Checksum sum;
  const auto start = std::chrono::steady_clock::now();
  kz::partners_in_range(search_of(threads), run.model, origins, centre, half_width,
                        [&](int i, kz::Span<kz::Partner> partners) {
                          pairs += static_cast<long long>(partners.size());
                          sum.add(&i, sizeof i);
                          for (const kz::Partner& p : partners) sum.add(&p, sizeof p);
                          return true;
                        });
  const double t = seconds_since(start);
  std::printf("seconds=%.4f pairs=%lld checksum=%016llx\n", t, pairs,
              static_cast<unsigned long long>(sum.h));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: bench_pairs histograms FILE LAYERS RMAX DR THREADS\n"
                 "       bench_pairs distances FILE LAYERS A B THREADS\n");
    return 1;
  }
  const std::string what = argv[1];
  const Loaded run = load(argv[2], std::atoi(argv[3]));
  const float x = std::strtof(argv[4], nullptr);
  const float y = std::strtof(argv[5], nullptr);
  const int threads = std::atoi(argv[6]);
  std::fprintf(stderr, "%s: %d atoms per cell, %d model atoms\n", argv[2], run.file.natoms(),
               run.model.count());
  if (what == "histograms") return histograms(run, x, y, threads);
  if (what == "distances") return distances(run, x, y, threads);
  std::fprintf(stderr, "unknown search %s\n", what.c_str());
  return 1;
}
