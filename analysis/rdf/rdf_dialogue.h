// The questions of the distribution-function step: range and bin width, minimum distance,
// normalisation, the total function and the scattering lengths.
#pragma once
#include <ostream>
#include <vector>

#include "Model/console.h"
#include "analysis/rdf/rdf_result.h"
#include "analysis/crystal/structure_file.h"

namespace kz {

// Prints the number of independent partials, asks for rmax and dr (empty: 10 and 0.01;
// asked again on fewer than two readable values, dr < 1.0E-6 or dr > rmax) and for the
// minimum acceptable distance (default dr), then sets npoints = NINT(rmax/dr). More
// points than the tables hold: the three lines and ProgramStop (status 1).
void ask_rdf_range(Console& con, int ntypes, RdfSettings& rdf);

// The normalisation menu, shown again until the option is 1 (area) or 2 (height).
int ask_normalisation(Console& con);

// The norm_factor of every type p for rdf.norm_option: 1/(n(p) x dr) or 1/n(p), n(p) =
// atoms[p-1], the type's count or, with weighting, its weighted count. A type whose
// factor is not finite (weighted count 0) gets 0 and one warning line on `out`, so that
// its histograms stay 0 rather than NaN.
std::vector<float> norm_factors(std::ostream& out, const std::vector<float>& atoms,
                                const RdfSettings& rdf);

// " Type 1 to calculate total neutron RDF or 2 otherwise > " until 1 or 2; returns it.
int ask_total(Console& con);

// b of every type in fm, starting from the element's value (types[t-1].b): with element
// symbols a prompt showing it (an empty reply keeps it), else a free-format read per type
// (a null item keeps it).
std::vector<float> ask_scattering_lengths(Console& con, const std::vector<AtomType>& types,
                                          bool symbols_known);

}  // namespace kz
