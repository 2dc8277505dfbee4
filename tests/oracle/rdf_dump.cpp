// Runs the analysis program from its start-up to the end of the distribution-function step
// on the replies of standard input, then writes the step's results, every single-precision
// value in hexadecimal, to the file named by its argument (for rdf_oracle.py).
#include <cstdio>
#include <iostream>

#include "Model/run_stop.h"
#include "analysis/dialogue/dialogue.h"
#include "analysis/rdf/pair_histograms.h"
#include "analysis/zarn.h"

namespace {

// Layout, one record each: "ntypes npoints dr rmin norm_option weighting_mode total_answer";
// per type "b fraction weighted_fraction norm_factor count weighted_count"; per ordered pair
// (p outer, q inner) the npoints+1 bins; the npoints+1 bins of the total.
void dump(const kz::ZarnRun& run, const kz::RdfResult& rdf, std::FILE* f) {
  const kz::RdfSettings& s = rdf.settings;
  std::fprintf(f, "%d %d %a %a %d %d %d\n", run.ntypes, s.npoints, s.dr, s.rmin, s.norm_option,
               run.weighting_mode, s.total_answer);
  for (int t = 1; t <= run.ntypes; ++t) {
    const std::size_t i = static_cast<std::size_t>(t - 1);
    const kz::AtomType& type = run.type(t);
    std::fprintf(f, "%a %a %a %a %d %a\n", rdf.b[i], type.fraction, type.weighted_fraction,
                 rdf.norm_factor[i], type.count, type.weighted_count);
  }
  for (int p = 1; p <= run.ntypes; ++p)
    for (int q = 1; q <= run.ntypes; ++q) {
      for (int m = 0; m <= s.npoints; ++m) std::fprintf(f, " %a", rdf.histograms.at(p, q, m));
      std::fprintf(f, "\n");
    }
  for (float v : rdf.total_rdf) std::fprintf(f, " %a", v);
  std::fprintf(f, "\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rdf_dump OUTPUT < replies\n");
    return 64;
  }
  kz::Console con{std::cin, std::cout};
  return kz::run_program(con, [&] {
    kz::ZarnRun run;
    run.names = kz::start_up(con);
    kz::read_cell_and_build_model(con, run);
    if (kz::answer_is(con, kz::kSkipRdfQuestion, kz::Choice::kTwo)) return;
    const kz::RdfResult rdf = kz::pair_histograms(con, run);
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) throw kz::RunTimeError("cannot create the dump file");
    dump(run, rdf, f);
    std::fclose(f);
  });
}
