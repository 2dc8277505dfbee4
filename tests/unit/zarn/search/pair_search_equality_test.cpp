// Every analysis gives the same bits whichever implementation of the pair search runs it:
// the plain loop, the grid on one thread, the grid on several.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/crystal/dist3.h"
#include "analysis/geometry/distance_analysis.h"
#include "analysis/geometry/distance_search.h"
#include "analysis/geometry/neighbour_lists.h"
#include "analysis/rdf/pair_accumulation.h"
#include "analysis/rdf/pair_histograms.h"
#include "analysis/search/ordered_parallel.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/zarn/console_run.h"
#include "tests/unit/zarn/hand_runs.h"
#include "tests/unit/zarn/search/refusing_starter.h"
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
    " sharp\n 2 2 3  2 1.0 0\n unit cell...\n 5.0 6.0 4.5\n 80.0 85.0 15.0\n\n"
    " atomic coords... (types: 1=O  2=Si)\n"
    "   1   2  0.1000  0.2000  0.3000   (Si1 1a)\n"
    "   2   1  0.6000  0.5500  0.1000   (O1 1a)\n"
    "   3   1  0.3500  0.9000  0.7500   (O2 1a)\n";

// The same atoms in angles that no cell can have (80, 100 and 15 degrees: the cell's
// Delta is negative): every z coordinate of the model is NaN, so no pair is ever kept.
const char* kImpossibleTriclinic =
    " impossible\n 2 2 3  2 1.0 0\n unit cell...\n 5.0 6.0 4.5\n 80.0 100.0 15.0\n\n"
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
      {"impossible triclinic L=3", kImpossibleTriclinic, "\n3\n"},
      {"molecule", kMolecule, ""},
      {"sharp triclinic L=3", kSharpTriclinic, "\n3\n"},
  };
  return all;
}

RunData load(const Fixture& f) {
  StructureTextRun r = run_structure_text(f.text, LastStep::kModel, f.layers);
  EXPECT_EQ(r.console.error, "") << f.name;
  EXPECT_EQ(r.console.stop, -1) << f.name;
  return std::move(r.run);
}

// The implementations of the pair search.
struct PlainLoop {
  static PairSearch search() { return PairSearch{PairSearch::Method::kPlainLoop, 1, nullptr}; }
};
// Whether `s` is the plain loop itself, whose run is then its own reference.
bool is_plain_loop(const PairSearch& s) {
  const PairSearch plain = PlainLoop::search();
  return s.method == plain.method && s.threads == plain.threads && s.start == plain.start;
}
template <int kThreads>
struct Grid {
  static PairSearch search() { return PairSearch{PairSearch::Method::kGrid, kThreads, nullptr}; }
};
using Implementations = ::testing::Types<PlainLoop, Grid<1>, Grid<3>, Grid<8>>;

struct ImplementationName {
  template <class T>
  static std::string GetName(int) {
    const PairSearch s = T::search();
    if (s.method == PairSearch::Method::kPlainLoop) return "PlainLoop";
    return "GridOn" + std::to_string(s.threads) + "Threads";
  }
};

template <class Implementation>
class PairSearchEquality : public ::testing::Test {};
TYPED_TEST_SUITE(PairSearchEquality, Implementations, ImplementationName);

// The histograms, the flag and the progress calls of one way of accumulating.
struct Accumulated {
  std::vector<float> values;
  bool below_minimum = false;
  std::vector<int> progress;
};

// Factors and weights with rounding in every product, as the step computes them.
std::vector<float> factors(const RunData& run, const PairLoopSettings& s) {
  std::vector<float> factor;
  for (const TypeCount& t : run.cell.type_counts)
    factor.push_back(1.0f / (static_cast<float>(t.count) * s.dr));
  return factor;
}
std::vector<float> weights(const RunData& run) {
  std::vector<float> w;
  for (const CellAtom& a : run.file.cell_atoms) w.push_back(a.weight);
  return w;
}

Accumulated accumulate(const RunData& run, const PairLoopSettings& s, const PairSearch& search) {
  PairHistograms hist;
  hist.reset(run.file.ntypes(), s.npoints);
  const std::vector<float> factor = factors(run, s), weight = weights(run);
  Accumulated a;
  const ModelAtoms& m = run.model;
  const PairLoop loop{m, m.origin_first(), m.origin_last(), s, factor, weight,
                      [&](int i) { a.progress.push_back(i); }};
  a.below_minimum = accumulate_pairs(loop, search, hist);
  a.values = hist.values;
  return a;
}

// The histograms in the written order, apart from any search: origins in order, partners
// k = 1..n ascending, each contribution added to its bin as it is met.
Accumulated written_order(const RunData& run, const PairLoopSettings& s) {
  PairHistograms hist;
  hist.reset(run.file.ntypes(), s.npoints);
  const std::vector<float> factor = factors(run, s), weight = weights(run);
  const ModelAtoms& m = run.model;
  Accumulated a;
  for (int u = run.model.origin_first(); u <= run.model.origin_last(); ++u) {
    a.progress.push_back(m.cell_atom(u));
    const int p = m.type[static_cast<std::size_t>(u - 1)];
    for (int k = 1; k <= m.count(); ++k) {
      if (k == u) continue;
      const float d = dist3(m.pos[static_cast<std::size_t>(u - 1)],
                                    m.pos[static_cast<std::size_t>(k - 1)]);
      if (d < s.rmin) {
        a.below_minimum = true;
        continue;
      }
      const float bin = d / s.dr;
      if (!(bin < static_cast<float>(s.npoints))) continue;
      float c = factor[static_cast<std::size_t>(p - 1)];
      if (s.weighting_mode != 0)
        c = weight[static_cast<std::size_t>(m.cell_atom(u) - 1)] * c *
            weight[static_cast<std::size_t>(m.cell_atom(k) - 1)];
      hist.at(p, m.type[static_cast<std::size_t>(k - 1)], static_cast<int>(bin)) += c;
    }
  }
  a.values = hist.values;
  return a;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

void expect_same(const Accumulated& got, const Accumulated& want) {
  EXPECT_TRUE(same_bits(got.values, want.values));
  EXPECT_EQ(got.below_minimum, want.below_minimum);
  EXPECT_EQ(got.progress, want.progress);
}

TYPED_TEST(PairSearchEquality, Histograms) {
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
    const RunData run = load(f);
    float nearest = 1e30f;
    const Vec3& first = run.model.pos[static_cast<std::size_t>(run.model.origin_first() - 1)];
    for (const Vec3& p : run.model.pos) {
      const float d = dist3(first, p);
      if (d > 0.0f && d < nearest) nearest = d;
    }
    for (Settings s : settings) {
      SCOPED_TRACE(f.name + ", " + s.what);
      if (s.rmax == 0.0f) {
        s.rmax = nearest;
        s.dr = nearest / 64.0f;
      }
      const int npoints = static_cast<int>(std::lround(s.rmax / s.dr));
      const PairLoopSettings loop{s.rmin, s.dr, npoints, run.cell.weighting_mode};
      expect_same(accumulate(run, loop, TypeParam::search()), written_order(run, loop));
    }
  }
}

// Two atoms 3.9 apart and a range that ends at 2: only a search that reaches out to rmin
// sees the pair that raises the flag.
TYPED_TEST(PairSearchEquality, FlagFromAPairBeyondTheRange) {
  const RunData run = hand_run(1, {{1, {0, 0, 0}}, {1, {3.9f, 0, 0}}, {1, {40, 0, 0}}});
  for (float rmin : {3.8f, 4.0f}) {
    const PairLoopSettings loop{rmin, 0.1f, 20, 0};
    EXPECT_EQ(accumulate(run, loop, TypeParam::search()).below_minimum, rmin > 3.9f) << rmin;
  }
}

// The whole distribution-function step on replies: its console (progress lines and the
// below-minimum warning), the histograms and the total, as the plain loop gives them.
TYPED_TEST(PairSearchEquality, DistributionFunctionStep) {
  struct Case {
    std::size_t fixture;
    std::string replies;  // range, minimum distance, normalisation, total, scattering lengths
    const char* shows;    // a line the console holds
  };
  const std::vector<Case> cases = {
      {1, "6 0.02\n\n1\n1\n\n\n", "Calculating contribution for atom 288 (type 1) of 288 atoms"},
      {5, "4 0.05\n0.3\n2\n1\n\n\n", "**WARNING** Distances less than the minimum were found"},
  };
  for (const Case& c : cases) {
    const Fixture& f = fixtures()[c.fixture];
    const RunData loaded = load(f);
    auto step = [&](const PairSearch& search) {
      RdfResult rdf;
      const ConsoleRun r = run_on_replies(c.replies, [&](Console& con) {
        rdf = pair_histograms(con, loaded.file, loaded.cell, loaded.model, search);
      });
      EXPECT_EQ(r.error, "") << f.name;
      std::string bits(reinterpret_cast<const char*>(rdf.histograms.values.data()),
                       rdf.histograms.values.size() * sizeof(float));
      bits.append(reinterpret_cast<const char*>(rdf.total_rdf.data()),
                  rdf.total_rdf.size() * sizeof(float));
      return r.out + bits;
    };
    const PairSearch search = TypeParam::search();
    const std::string got = step(search);
    EXPECT_NE(got.find(c.shows), std::string::npos) << f.name;
    const std::string plain = is_plain_loop(search) ? got : step(PlainLoop::search());
    EXPECT_TRUE(got == plain) << f.name;
  }
}

// Every origin's partners: its index, then each partner's index and the distance's bits.
using PartnerBytes = std::string;
void append_partner(PartnerBytes& bytes, int index, float d) {
  bytes.append(reinterpret_cast<const char*>(&index), sizeof index);
  bytes.append(reinterpret_cast<const char*>(&d), sizeof d);
}

PartnerBytes partners(const PairSearch& search, const ModelAtoms& model,
                      const std::vector<int>& origins, float centre, float half_width) {
  PartnerBytes bytes;
  partners_in_range(search, model, origins, centre, half_width,
                    [&](int i, Span<Partner> found) {
                      bytes.append(reinterpret_cast<const char*>(&i), sizeof i);
                      for (const Partner& p : found) append_partner(bytes, p.index, p.d);
                      bytes += '\n';
                      return true;
                    });
  return bytes;
}

// The partners in the written order, apart from any search.
PartnerBytes written_order_partners(const ModelAtoms& model, const std::vector<int>& origins,
                                    float centre, float half_width) {
  PartnerBytes bytes;
  for (int i : origins) {
    bytes.append(reinterpret_cast<const char*>(&i), sizeof i);
    for (int j = 1; j <= model.count(); ++j) {
      const float d = dist3(model.pos[static_cast<std::size_t>(i - 1)],
                                    model.pos[static_cast<std::size_t>(j - 1)]);
      if (std::fabs(d - centre) < half_width) append_partner(bytes, j, d);
    }
    bytes += '\n';
  }
  return bytes;
}

// The partners of every fifth model atom, indices and distances to the bit, against the
// written order (worked out once for every implementation).
TYPED_TEST(PairSearchEquality, DistancePartners) {
  struct Range {
    float centre, half_width;
  };
  const Range ranges[] = {{2.4f, 0.9f}, {1.0f, 1.5f}, {4.0f, 3.0f}};
  static std::vector<PartnerBytes> wanted;  // per fixture and range
  for (std::size_t n = 0; n < fixtures().size(); ++n) {
    const Fixture& f = fixtures()[n];
    const RunData run = load(f);
    std::vector<int> origins;
    for (int i = 1; i <= run.model.count(); i += 5) origins.push_back(i);
    for (std::size_t r = 0; r < std::size(ranges); ++r) {
      const Range range = ranges[r];
      SCOPED_TRACE(f.name + ", centre " + std::to_string(range.centre));
      const std::size_t at = n * std::size(ranges) + r;
      if (wanted.size() <= at)
        wanted.push_back(
            written_order_partners(run.model, origins, range.centre, range.half_width));
      const PartnerBytes& want = wanted[at];
      if (r == 2 && f.text != kImpossibleTriclinic) {
        // A range that leaves out the origins themselves still finds partners.
        ASSERT_GT(want.size(), origins.size() * (sizeof(int) + 1));
      }
      EXPECT_TRUE(partners(TypeParam::search(), run.model, origins, range.centre,
                           range.half_width) == want);
    }
  }
}

// A step run on replies, with its console and every file it wrote.
struct StepOutput {
  std::string console;
  std::vector<std::string> files;
};

// step(con, run, search, lists) on replies, with fresh lists and the files in a scratch
// directory.
template <class Step>
StepOutput run_step(RunData run, const PairSearch& search, const std::string& replies,
                    Step step) {
  ScratchDir dir;
  run.names.base_name = dir.file("q");
  NeighbourLists neighbours;
  StepOutput o;
  const ConsoleRun r =
      run_on_replies(replies, [&](Console& con) { step(con, run, search, neighbours); });
  EXPECT_EQ(r.error, "");
  o.console = replace_all(r.out, dir.path(), "@DIR@");
  for (int n = 1; n <= 4; ++n) o.files.push_back(dir.read("q.ana" + std::to_string(n)));
  // The neighbour lists of the whole model, as one text.
  std::ostringstream lists;
  for (std::size_t k = 0; k < neighbours.counts.size(); ++k) {
    lists << neighbours.counts[k] << ":";
    for (int j : neighbours.table[k]) lists << " " << j;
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

// The step by `search` gives the plain loop's console, files and lists; returns them.
template <class Step>
StepOutput expect_same_as_plain(const PairSearch& search, const StepCase& c, Step step) {
  const Fixture& f = fixtures()[c.fixture];
  SCOPED_TRACE(f.name + ", " + c.what);
  const RunData run = load(f);
  const StepOutput got = run_step(run, search, c.replies, step);
  const StepOutput plain =
      is_plain_loop(search) ? got : run_step(run, PlainLoop::search(), c.replies, step);
  EXPECT_EQ(got.console, plain.console);
  EXPECT_EQ(got.files, plain.files);
  return got;
}

// The distance analysis of a run's data, its state fresh.
void distances(Console& con, const RunData& run, const PairSearch& search, NeighbourLists&) {
  DistanceState state;
  distance_analysis(con, run.names.base_name, run.file, run.cell, run.model, search, state);
}

TYPED_TEST(PairSearchEquality, DistanceAnalysis) {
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
      {4, "impossible triclinic, origin cell, wide range", "0 7\n1\n2\n1\n1\n1\n"},
      {5, "molecule, range from below zero", "-1 3\n1\n2\n2 1 1.2\n\n1\n"},
      {6, "sharp triclinic, origin cell, cell index", "0 7\n1\n2\n1\n1\n1\n"},
  };
  for (const StepCase& c : cases)
    EXPECT_NE(expect_same_as_plain(TypeParam::search(), c, distances).files[0], "")
        << c.what;
}

TYPED_TEST(PairSearchEquality, NeighbourLists) {
  // Minimum and maximum bond length, asked again after a list overflows.
  const std::vector<StepCase> cases = {
      {0, "Si-O bonds", "1.5\n1.7\n"},
      {0, "too many neighbours, then a range ending at a bond length", "0\n5\n1.6097\n2.7\n"},
      {2, "origin cell of a block without layers", "0\n3.2\n"},
      {4, "impossible triclinic", "0\n4.5\n"},
      {5, "molecule, minimum zero", "0\n2\n"},
      {6, "sharp triclinic, too many neighbours, then fewer", "0\n3.5\n1.5\n3.3\n"},
  };
  for (const StepCase& c : cases) {
    const StepOutput got =
        expect_same_as_plain(TypeParam::search(), c,
                             [](Console& con, const RunData& r, const PairSearch& search,
                                NeighbourLists& lists) {
                               neighbour_lists(con, r.model, search, lists, r.model.origin_first(),
                                               r.model.origin_last(), 2);
                             });
    EXPECT_NE(got.files.back().find(":"), std::string::npos) << c.what;
  }
}

// When none, one or some of the eight threads can be started, the grid goes on with the
// threads it has and gives the plain loop's histograms, partners and lists.
TEST(PairSearchThreads, ThreadsThatCannotStart) {
  const RunData run = load(fixtures()[1]);
  const PairLoopSettings loop{0.01f, 0.02f, 300, run.cell.weighting_mode};
  std::vector<int> every;
  for (int i = 1; i <= run.model.count(); ++i) every.push_back(i);
  auto lists = [&](const PairSearch& search) {
    return run_step(run, search, "1.0\n3.1\n",
                    [](Console& con, const RunData& r, const PairSearch& s, NeighbourLists& lists) {
                      neighbour_lists(con, r.model, s, lists, 1, r.model.count(), 2);
                    });
  };
  const PairSearch plain = PlainLoop::search();
  const Accumulated plain_sums = accumulate(run, loop, plain);
  const PartnerBytes plain_partners = partners(plain, run.model, every, 2.4f, 0.9f);
  const StepOutput plain_lists = lists(plain);
  for (int allowed : {0, 1, 5}) {
    SCOPED_TRACE(std::to_string(allowed) + " of 8 threads started");
    int started = 0;
    const ThreadStarter start = refusing_after(allowed, started);
    const PairSearch grid{PairSearch::Method::kGrid, 8, &start};
    expect_same(accumulate(run, loop, grid), plain_sums);
    EXPECT_EQ(started, allowed);
    started = 0;
    EXPECT_TRUE(partners(grid, run.model, every, 2.4f, 0.9f) == plain_partners);
    EXPECT_EQ(started, allowed);
    started = 0;
    const StepOutput grid_lists = lists(grid);
    EXPECT_EQ(started, allowed);
    EXPECT_EQ(grid_lists.console, plain_lists.console);
    EXPECT_EQ(grid_lists.files, plain_lists.files);
  }
}

}  // namespace
}  // namespace kz
