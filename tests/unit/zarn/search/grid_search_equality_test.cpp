// Grid searches on threads give the plain loops' histograms, distances and lists bit for bit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/geometry/distance_analysis.h"
#include "analysis/geometry/distance_search.h"
#include "analysis/search/near_pairs.h"
#include "analysis/search/ordered_parallel.h"
#include "analysis/geometry/neighbour_lists.h"
#include "analysis/rdf/pair_accumulation.h"
#include "analysis/rdf/pair_histograms.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/zarn/console_run.h"
#include "tests/unit/zarn/hand_runs.h"
#include "tests/unit/zarn/structure_text_run.h"

namespace kz {
namespace {

// Alpha quartz, 9 atoms per cell (types 1 = O, 2 = Si), as the converter writes it.
struct QuartzAtom {
  int type;
  double x, y, z;
  const char* label;
};
const QuartzAtom kQuartz[] = {
    {2, 0.5303, 0.5303, 0.0, "(Si1 3a)"}, {2, 0.4697, 0.0, 0.6667, ""},
    {2, 0.0, 0.4697, 0.3333, ""},         {1, 0.8534, 0.5865, 0.1191, "(O1 6c)"},
    {1, 0.4135, 0.2669, 0.7858, ""},      {1, 0.7331, 0.1466, 0.4524, ""},
    {1, 0.5865, 0.8534, 0.8809, ""},      {1, 0.2669, 0.4135, 0.2142, ""},
    {1, 0.1466, 0.7331, 0.5476, ""},
};

// A structure file of n1 x n2 x n3 quartz cells; with weighting, the oxygen atoms carry
// weights that differ from atom to atom.
std::string quartz_text(int n1, int n2, int n3, bool weighted) {
  std::ostringstream s;
  const int natoms = 9 * n1 * n2 * n3;
  char line[160];
  s << " quartz block\n 2 2 " << natoms << "  2 1.0 " << (weighted ? 1 : 0) << "\n unit cell...\n";
  std::snprintf(line, sizeof line, " %.4f %.4f %.4f\n  90.000  90.000 120.000\n\n", 4.9134 * n1,
                4.9134 * n2, 5.4052 * n3);
  s << line << " atomic coords... (types: 1=O  2=Si)\n";
  int index = 0;
  for (int i = 0; i < n1; ++i)
    for (int j = 0; j < n2; ++j)
      for (int k = 0; k < n3; ++k)
        for (const QuartzAtom& a : kQuartz) {
          ++index;
          std::snprintf(line, sizeof line, " %5d %3d %.7f %.7f %.7f", index, a.type, (a.x + i) / n1,
                        (a.y + j) / n2, (a.z + k) / n3);
          s << line;
          if (weighted && a.type == 1) {
            std::snprintf(line, sizeof line, " %.3f", 0.55 + 0.013 * (index % 31));
            s << line;
          }
          s << "   " << (i + j + k == 0 ? a.label : "") << "\n";
        }
  return s.str();
}

// Three atoms in a triclinic cell whose gamma is 15 degrees.
const char* kSharpTriclinic =
    " sharp\n 2 2 3  2 1.0 0\n unit cell...\n 5.0 6.0 4.5\n 80.0 100.0 15.0\n\n"
    " atomic coords... (types: 1=O  2=Si)\n"
    "   1   2  0.1000  0.2000  0.3000   (Si1 1a)\n"
    "   2   1  0.6000  0.5500  0.1000   (O1 1a)\n"
    "   3   1  0.3500  0.9000  0.7500   (O2 1a)\n";

// A molecule with two atoms 0.05 apart (below the default minimum distance).
const char* kMolecule =
    " molecule\n 0 1 8 2 1.0 0\n unit cell...\n 0 0 0\n 0 0 0\n 0 0 0\n"
    " atomic coords... (types: 1=C  2=H )\n"
    "   1   1   1.3900  0.0000  0.0000\n   2   1   0.6950  1.2038  0.0000\n"
    "   3   1  -0.6950  1.2038  0.3000\n   4   1  -1.3900  0.0000  0.0000\n"
    "   5   2   2.4700  0.0000  0.0000\n   6   2   2.5200  0.0000  0.0000\n"
    "   7   2  -1.2350  2.1391 -0.5000\n   8   2  -2.4700  0.0000  0.0000\n";

struct Fixture {
  std::string name;
  std::string text;
  std::string layers;  // reply to the number of layers ("" for a molecule)
};

const std::vector<Fixture>& fixtures() {
  static const std::vector<Fixture> all = {
      {"quartz 4x4x2 L=1", quartz_text(4, 4, 2, false), "\n1\n"},
      {"quartz 4x4x2 L=1 weighted", quartz_text(4, 4, 2, true), "\n1\n"},
      {"quartz 6x6x4 L=0", quartz_text(6, 6, 4, false), "\n0\n"},
      {"quartz 3x3x3 L=0 weighted", quartz_text(3, 3, 3, true), "\n0\n"},
      {"sharp triclinic L=3", kSharpTriclinic, "\n3\n"},
      {"molecule", kMolecule, ""},
  };
  return all;
}

ZarnRun load(const Fixture& f) {
  StructureTextRun r = run_structure_text(f.text, LastStep::kModel, f.layers);
  EXPECT_EQ(r.console.error, "") << f.name;
  EXPECT_EQ(r.console.stop, -1) << f.name;
  return std::move(r.run);
}

// The histograms, the flag and the progress calls of one way of accumulating.
struct Accumulated {
  std::vector<float> values;
  bool below_minimum;
  std::vector<int> progress;
};

// The search on `threads` threads, 0: the plain loop.
PairSearch search_on(int threads, const ThreadStarter* start = nullptr) {
  if (threads == 0) return PairSearch{PairSearch::Method::kPlainLoop, 1, nullptr};
  return PairSearch{PairSearch::Method::kGrid, threads, start};
}

Accumulated accumulate(const ZarnRun& run, const PairLoopSettings& s, int threads,
                       const ThreadStarter& start = ThreadStarter()) {
  PairHistograms hist;
  hist.reset(run.ntypes, s.npoints);
  // Factors and weights with rounding in every product, as the step computes them.
  std::vector<float> factor, weights;
  for (const AtomType& t : run.atom_types)
    factor.push_back(1.0f / (static_cast<float>(t.count) * s.dr));
  for (const CellAtom& a : run.cell_atoms) weights.push_back(a.weight);
  Accumulated a;
  const OriginProgress note = [&](int i) { a.progress.push_back(i); };
  const PairLoop loop{run.model, run.origin_first(), run.origin_last(), s, factor, weights, note};
  a.below_minimum = accumulate_pairs(loop, search_on(threads, &start), hist);
  a.values = hist.values;
  return a;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(GridSearchEquality, PairHistograms) {
  struct Settings {
    const char* what;
    float rmax, dr, rmin;  // rmax 0: the distance d0 of the first origin atom's nearest
                           // neighbour, dr d0/64 (the range ends at a pair's distance)
  };
  const Settings settings[] = {
      {"defaults", 10.0f, 0.01f, 0.01f},
      {"coarse bins", 7.5f, 0.3f, 0.3f},
      {"rmin above the range", 2.0f, 0.05f, 3.2f},
      {"range ending at an occurring distance", 0.0f, 0.0f, 0.01f},
      {"range beyond the model", 200.0f, 0.5f, 0.5f},
  };
  for (const Fixture& f : fixtures()) {
    const ZarnRun run = load(f);
    float nearest = 1e30f;
    const Vec3& first = run.model.pos[static_cast<std::size_t>(run.origin_first() - 1)];
    for (const Vec3& p : run.model.pos) {
      const float d = pair_distance(first, p);
      if (d > 0.0f && d < nearest) nearest = d;
    }
    for (Settings s : settings) {
      if (s.rmax == 0.0f) {
        s.rmax = nearest;
        s.dr = nearest / 64.0f;
      }
      const int npoints = static_cast<int>(std::lround(s.rmax / s.dr));
      const PairLoopSettings loop{s.rmin, s.dr, npoints, run.weighting_mode};
      const Accumulated plain = accumulate(run, loop, 0);
      for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(f.name + ", " + s.what + ", threads " + std::to_string(threads));
        const Accumulated fast = accumulate(run, loop, threads);
        EXPECT_TRUE(same_bits(fast.values, plain.values));
        EXPECT_EQ(fast.below_minimum, plain.below_minimum);
        EXPECT_EQ(fast.progress, plain.progress);
      }
    }
  }
}

// Two atoms 3.9 apart and a range that ends at 2: only a search that reaches out to rmin
// sees the pair that raises the flag.
TEST(GridSearchEquality, FlagFromAPairBeyondTheRange) {
  const ZarnRun run = hand_run(1, {{1, {0, 0, 0}}, {1, {3.9f, 0, 0}}, {1, {40, 0, 0}}});
  for (float rmin : {3.8f, 4.0f}) {
    const PairLoopSettings loop{rmin, 0.1f, 20, 0};
    const bool plain = accumulate(run, loop, 0).below_minimum;
    EXPECT_EQ(plain, rmin > 3.9f);
    for (int threads : {1, 8}) EXPECT_EQ(accumulate(run, loop, threads).below_minimum, plain);
  }
}

// The whole distribution-function step on replies: its console (progress lines and the
// below-minimum warning), the histograms and the total.
TEST(GridSearchEquality, DistributionFunctionStep) {
  struct Case {
    std::size_t fixture;
    std::string replies;  // range, minimum distance, normalisation, total, scattering lengths
    const char* shows;    // a line the plain loop's console holds
  };
  const std::vector<Case> cases = {
      {1, "6 0.02\n\n1\n1\n\n\n", "Calculating contribution for atom 288 (type 1) of 288 atoms"},
      {5, "4 0.05\n0.3\n2\n1\n\n\n", "**WARNING** Distances less than the minimum were found"},
  };
  for (const Case& c : cases) {
    const Fixture& f = fixtures()[c.fixture];
    const ZarnRun loaded = load(f);
    std::vector<std::string> results;
    for (int threads : {0, 1, 8}) {
      ZarnRun run = loaded;
      run.search = search_on(threads);
      const ConsoleRun r =
          run_on_replies(c.replies, [&](Console& con) { pair_histograms(con, run); });
      EXPECT_EQ(r.error, "") << f.name;
      std::string bits(reinterpret_cast<const char*>(run.histograms.values.data()),
                       run.histograms.values.size() * sizeof(float));
      bits.append(reinterpret_cast<const char*>(run.total_rdf.data()),
                  run.total_rdf.size() * sizeof(float));
      results.push_back(r.out + bits);
    }
    EXPECT_NE(results[0].find(c.shows), std::string::npos) << f.name;
    EXPECT_EQ(results[1], results[0]) << f.name << ", 1 thread";
    EXPECT_EQ(results[2], results[0]) << f.name << ", 8 threads";
  }
}

// A starter that starts `allowed` threads and then refuses, as the system does when it
// runs out of threads; counts the threads it started.
ThreadStarter refusing_after(int allowed, int& started) {
  return [allowed, &started](std::function<void()> body) {
    if (started == allowed)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    ++started;
    return std::thread(std::move(body));
  };
}

// Every origin's partners from one way of searching: indices and the distances' bits.
template <class Search>
std::string partner_bytes(Search search) {
  std::string bytes;
  search([&](int i, const auto& found) {
    bytes.append(reinterpret_cast<const char*>(&i), sizeof i);
    for (const Partner& p : found) {
      bytes.append(reinterpret_cast<const char*>(&p.index), sizeof p.index);
      bytes.append(reinterpret_cast<const char*>(&p.d), sizeof p.d);
    }
    bytes += '\n';
    return true;
  });
  return bytes;
}

// When none, one or some of the eight threads can be started, the three searches go on
// with the threads they have and give the plain loops' histograms, partners and lists.
TEST(GridSearchEquality, ThreadsThatCannotStart) {
  const ZarnRun run = load(fixtures()[1]);
  const PairLoopSettings loop{0.01f, 0.02f, 300, run.weighting_mode};
  std::vector<int> every;
  for (int i = 1; i <= run.model.count; ++i) every.push_back(i);
  auto partners = [&](int threads, const ThreadStarter& start) {
    return partner_bytes(
                         [&](const PartnerTake& take) {
                           partners_in_range(search_on(threads, &start), run.model, every, 2.4f,
                                             0.9f, take);
                         });
  };
  auto neighbours = [&](int threads, const ThreadStarter& start) {
    ZarnRun r = run;
    r.search = search_on(threads, &start);
    const ConsoleRun c = run_on_replies(
        "1.0\n3.1\n", [&](Console& con) { neighbour_lists(con, r, 1, r.model.count, 2); });
    std::ostringstream lists;
    lists << c.out;
    for (std::size_t k = 0; k < r.neighbours.counts.size(); ++k) {
      lists << r.neighbours.counts[k] << ":";
      for (int j : r.neighbours.table[k]) lists << " " << j;
      lists << "\n";
    }
    return lists.str();
  };
  const Accumulated plain = accumulate(run, loop, 0);
  const std::string plain_partners = partners(0, ThreadStarter());
  const std::string plain_neighbours = neighbours(0, ThreadStarter());
  ASSERT_GT(plain_partners.size(), every.size() * sizeof(int));
  for (int allowed : {0, 1, 5}) {
    SCOPED_TRACE(std::to_string(allowed) + " of 8 threads started");
    int started = 0;
    const Accumulated fast = accumulate(run, loop, 8, refusing_after(allowed, started));
    EXPECT_EQ(started, allowed);
    EXPECT_TRUE(same_bits(fast.values, plain.values));
    EXPECT_EQ(fast.below_minimum, plain.below_minimum);
    EXPECT_EQ(fast.progress, plain.progress);
    started = 0;
    EXPECT_TRUE(partners(8, refusing_after(allowed, started)) == plain_partners);
    EXPECT_EQ(started, allowed);
    started = 0;
    EXPECT_TRUE(neighbours(8, refusing_after(allowed, started)) == plain_neighbours);
    EXPECT_EQ(started, allowed);
  }
}

// A step run on replies, with its console and every file it wrote.
struct StepOutput {
  std::string console;
  std::vector<std::string> files;
};

template <class Step>
StepOutput run_step(ZarnRun run, int threads, const std::string& replies, Step step) {
  ScratchDir dir;
  run.base_name = dir.file("q");
  run.search = search_on(threads);
  StepOutput o;
  const ConsoleRun r = run_on_replies(replies, [&](Console& con) { step(con, run); });
  EXPECT_EQ(r.error, "");
  o.console = replace_all(r.out, dir.path(), "@DIR@");
  for (int n = 1; n <= 4; ++n) {
    std::ifstream in(dir.file("q.ana" + std::to_string(n)), std::ios::binary);
    o.files.push_back(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // The neighbour lists of the whole model, as one text.
  std::ostringstream lists;
  for (std::size_t k = 0; k < run.neighbours.counts.size(); ++k) {
    lists << run.neighbours.counts[k] << ":";
    for (int j : run.neighbours.table[k]) lists << " " << j;
    lists << "\n";
  }
  o.files.push_back(lists.str());
  return o;
}

// A run of a step on one of the fixtures.
struct StepCase {
  std::size_t fixture;
  const char* what;
  std::string replies;
};

// The step with the grid search on 1 and 8 threads gives the plain loop's console, files
// and lists; returns the plain loop's.
template <class Step>
StepOutput expect_same_as_plain(const StepCase& c, Step step) {
  const Fixture& f = fixtures()[c.fixture];
  const ZarnRun run = load(f);
  const StepOutput plain = run_step(run, 0, c.replies, step);
  for (int threads : {1, 8}) {
    SCOPED_TRACE(f.name + ", " + c.what + ", threads " + std::to_string(threads));
    const StepOutput fast = run_step(run, threads, c.replies, step);
    EXPECT_EQ(fast.console, plain.console);
    EXPECT_EQ(fast.files, plain.files);
  }
  return plain;
}

TEST(GridSearchEquality, DistanceAnalysis) {
  // Per pass: range; first pass of a crystal: origin option and cell-index option; unique
  // option; bond-valence option (and its parameters); another pass.
  const std::vector<StepCase> cases = {
      {0, "origin cell, cell index, bond valences, three passes",
       "1.5 2.5\n1\n2\n1\n2\n1 2 1.61\n1 1 2.2\n\n2\n"
       "2.6 0.4\n2\n1\n2\n"
       "\n1\n1\n1\n"},
      {1, "weighted, every model atom as origin, bond valences",
       "1.55 1.65\n2\n1\n2\n2\n1 2 1.61\n\n1\n"},
      {2, "every model atom as origin, unique atoms", "1.5 2.5\n2\n2\n2\n1\n1\n"},
      {4, "sharp triclinic, origin cell, wide range", "0 7\n1\n2\n1\n1\n1\n"},
      {5, "molecule, range from below zero", "-1 3\n1\n2\n2 1 1.2\n\n1\n"},
  };
  for (const StepCase& c : cases)
    EXPECT_NE(expect_same_as_plain(c, distance_analysis).files[0], "") << c.what;
}

TEST(GridSearchEquality, NeighbourLists) {
  // Minimum and maximum bond length, asked again after a list overflows.
  const std::vector<StepCase> cases = {
      {0, "Si-O bonds", "1.5\n1.7\n"},
      {0, "too many neighbours, then a range ending at a bond length", "0\n5\n1.6097\n2.7\n"},
      {2, "origin cell of a block without layers", "0\n3.2\n"},
      {4, "sharp triclinic", "0\n4.5\n"},
      {5, "molecule, minimum zero", "0\n2\n"},
  };
  for (const StepCase& c : cases)
    expect_same_as_plain(c, [](Console& con, ZarnRun& r) {
      neighbour_lists(con, r, r.origin_first(), r.origin_last(), 2);
    });
}

}  // namespace
}  // namespace kz
