// The distribution-function step: its questions, the pair histograms and the total
// neutron function, in the order the user meets them.
#include "analysis/rdf/pair_histograms.h"

#include <cstddef>
#include <string>
#include <vector>

#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "analysis/rdf/pair_accumulation.h"
#include "analysis/rdf/rdf_dialogue.h"
#include "analysis/rdf/total_rdf.h"

namespace kz {

RdfResult pair_histograms(Console& con, const StructureFile& file, const DerivedCell& cell,
                          const ModelAtoms& model, const PairSearch& search) {
  const int ntypes = file.ntypes();
  RdfResult result;
  RdfSettings& rdf = result.settings;
  ask_rdf_range(con, ntypes, rdf);
  result.histograms.reset(ntypes, rdf.npoints);
  result.total_rdf.assign(static_cast<std::size_t>(rdf.npoints) + 1, 0.0f);
  for (const AtomType& type : file.atom_types) result.b.push_back(type.b);

  rdf.norm_option = ask_normalisation(con);
  std::vector<float> atoms;  // n(p)
  for (int t = 1; t <= ntypes; ++t) atoms.push_back(cell.atoms_of_type(t));
  result.norm_factor = norm_factors(con.out, atoms, rdf);

  std::vector<float> weights;
  if (cell.weighted())
    for (const CellAtom& atom : file.cell_atoms) weights.push_back(atom.weight);

  write_free(con.out, "Looping over atoms in origin cell...");
  // One line per origin atom, written whole and never flushed here: on a long run the
  // stream's buffer decides when the lines reach the console.
  const std::string of_natoms = ") of " + fmt_i0(file.natoms()) + " atoms\n";
  const auto progress = [&](int i) {
    con.out << (" Calculating contribution for atom " + fmt_i0(i) + " (type" +
                fmt_i(file.atom(i).type, 2) + of_natoms);
  };
  const PairLoop loop{model, model.origin_first(), model.origin_last(),
                      PairLoopSettings{rdf.rmin, rdf.dr, rdf.npoints, cell.weighting_mode},
                      result.norm_factor, weights, progress};
  const bool below_minimum = accumulate_pairs(loop, search, result.histograms);
  if (below_minimum) {
    write_free(con.out, "**WARNING** Distances less than the minimum were found");
    pr_par(con.out, "Minimum acceptable distance = ", rdf.rmin);
  }

  rdf.total_answer = ask_total(con);
  if (!result.total_computed()) return result;
  result.b = ask_scattering_lengths(con, file.atom_types, file.symbols_known);
  std::vector<float> c;
  for (int t = 1; t <= ntypes; ++t) c.push_back(cell.fraction_of_type(t));
  result.total_rdf = total_rdf(result.histograms, result.b, c);
  return result;
}

}  // namespace kz
