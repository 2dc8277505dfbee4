// The distribution-function step: its questions, the pair histograms and the total
// neutron function, in the order the user meets them.
#pragma once
#include "Model/console.h"
#include "analysis/crystal/derived_cell.h"
#include "analysis/crystal/model_atoms.h"
#include "analysis/crystal/structure_file.h"
#include "analysis/rdf/rdf_result.h"
#include "analysis/search/search_method.h"

namespace kz {

// Asks for the range, bin width, minimum distance and normalisation, accumulates the
// pair histograms of the model's origin-cell atoms by `search` and, on request, asks for
// the scattering lengths and sums the total neutron function (npoints+1 bins, the last
// 0). Counts, fractions and weighting are the cell summary's.
RdfResult pair_histograms(Console& con, const StructureFile& file, const DerivedCell& cell,
                          const ModelAtoms& model, const PairSearch& search);

}  // namespace kz
