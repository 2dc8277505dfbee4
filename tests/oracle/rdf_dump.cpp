// Runs the analysis program from its start-up to the end of the distribution-function step
// on the replies of standard input, then writes the step's results, every single-precision
// value in hexadecimal, to the file named by its argument (for rdf_oracle.py).
#include <cstdio>
#include <iostream>

#include "Model/run_stop.h"
#include "analysis/crystal/cell_summary.h"
#include "analysis/crystal/model_builder.h"
#include "analysis/dialogue/dialogue.h"
#include "analysis/rdf/pair_histograms.h"
#include "analysis/zarn.h"

namespace {

// Layout, one record each: "ntypes npoints dr rmin norm_option weighting_mode total_answer";
// per type "b fraction weighted_fraction norm_factor count weighted_count"; per ordered pair
// (p outer, q inner) the npoints+1 bins; the npoints+1 bins of the total.
void dump(const kz::DerivedCell& cell, const kz::RdfResult& rdf, std::FILE* f) {
  const kz::RdfSettings& s = rdf.settings;
  const int ntypes = cell.ntypes();
  std::fprintf(f, "%d %d %a %a %d %d %d\n", ntypes, s.npoints, s.dr, s.rmin, s.norm_option,
               cell.weighting_mode, s.total_answer);
  for (int t = 1; t <= ntypes; ++t) {
    const std::size_t i = static_cast<std::size_t>(t - 1);
    const kz::TypeCount& type = cell.type(t);
    std::fprintf(f, "%a %a %a %a %d %a\n", rdf.b[i], type.fraction, type.weighted_fraction,
                 rdf.norm_factor[i], type.count, type.weighted_count);
  }
  for (int p = 1; p <= ntypes; ++p)
    for (int q = 1; q <= ntypes; ++q) {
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
    const kz::RunNames names = kz::start_up(con);
    const kz::StructureFile file = kz::read_structure_file_named(con, names.structure_file_name);
    const kz::DerivedCell cell = kz::cell_summary(con, file);
    const kz::ModelAtoms model = kz::build_model(con, file, cell);
    if (kz::answer_is(con, kz::kSkipRdfQuestion, kz::Choice::kTwo)) return;
    const kz::RdfResult rdf = kz::pair_histograms(con, file, cell, model, kz::PairSearch{});
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) throw kz::RunTimeError("cannot create the dump file");
    dump(cell, rdf, f);
    std::fclose(f);
  });
}
