// Per-pass tallies of the distance analysis: coordination numbers and valence sums per type.
#include "analysis/geometry/coordination_summary.h"

#include <algorithm>

#include "Model/fortran_format.h"
#include "analysis/dialogue/analysis_prompts.h"

namespace kz {

void CoordinationTallies::reset(int ntypes) {
  const std::size_t n = static_cast<std::size_t>(ntypes);
  counts_.assign(n, std::vector<int>(1, 0));
  largest_.assign(n, 0);
  valence_.assign(n, 0.0f);
  weighted_valence_.assign(n, 0.0f);
}

void CoordinationTallies::add_origin(int type, int m, int times) {
  std::vector<int>& row = counts_[idx(type)];
  if (row.size() <= static_cast<std::size_t>(m)) row.resize(static_cast<std::size_t>(m) + 1, 0);
  row[static_cast<std::size_t>(m)] += times;
  largest_[idx(type)] = std::max(largest_[idx(type)], m);
}

void CoordinationTallies::add_valence(int type, float share, float weighted_share,
                                      bool weighted) {
  valence_[idx(type)] += share;
  if (weighted) weighted_valence_[idx(type)] += weighted_share;
}

void write_coordination_summary(EchoedRecords& out, const CoordinationTallies& tallies,
                                const DerivedCell& cell) {
  for (int t = 1; t <= cell.ntypes(); ++t) {
    const int n = cell.type(t).count;
    out.empty();
    out.line(" For atom type " + fmt_i0(t) + "...");
    float average = 0.0f;
    for (int k = 0; k <= tallies.largest(t); ++k) {
      const int count = tallies.count(t, k);
      // k x count as an integer (it may pass 2^31 when every model atom is an origin
      // atom), then the quotient in single precision. n > 0: the cell summary stops a
      // file with a type that has no atom.
      const long long neighbours = static_cast<long long>(k) * count;
      average += static_cast<float>(neighbours) / static_cast<float>(n);
      if (count > 0) {
        out.line(" Number and fraction of atoms with " + fmt_i0(k) + " neighbours is " +
                 fmt_i_fit(count, 4) + " and " +
                 fmt_f(static_cast<float>(count) / static_cast<float>(n), 8, 6));
      }
    }
    pr_par_unit(out.console(), "Average coordination number = ", average);
    pr_par_unit(out.file(), "Average coordination number = ", average);
  }
}

void write_valence_summary(EchoedRecords& out, const CoordinationTallies& tallies,
                           const BondValenceTable& r0, const DerivedCell& cell) {
  out.empty();
  for (int t = 1; t <= cell.ntypes(); ++t) {
    std::string record =
        " Average valence sum for type " + fmt_i0(t) + " is " + fmt_f(tallies.valence(t), 7, 4);
    if (cell.weighted())
      record += " (unweighted)  OR " + fmt_f(tallies.weighted_valence(t), 7, 4) + " (weighted)";
    out.line(record);
  }
  out.empty();
  out.write_free("Bond-valence parameter values...");
  for (int i = 1; i <= cell.ntypes(); ++i) {
    for (int j = 1; j <= cell.ntypes(); ++j) {
      if (r0.at(i, j) > 0.0f)
        out.line(" R" + fmt_i0(i) + fmt_i0(j) + " = " + fmt_f(r0.at(i, j), 5, 3));
    }
  }
}

}  // namespace kz
