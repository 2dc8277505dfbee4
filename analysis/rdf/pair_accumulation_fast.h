// The histograms' pair loop through the grid of model positions, on threads, bit for bit.
#pragma once
#include "analysis/rdf/pair_accumulation.h"
#include "analysis/search/ordered_parallel.h"

namespace kz {

// Gives exactly what accumulate_pairs gives for the same arguments (every bin bit for bit,
// the below-minimum flag, the progress calls in order), visiting only the pairs that can
// count: those within the larger of npoints x dr and rmin. The origin atoms are shared
// out in chunks over `threads` threads; the histograms are added to on the calling thread,
// origin by origin in order:
// - unweighted, every pair adds norm_factor(p) to its bin, so a bin's value depends only on
//   how many pairs reach it and the partners of one origin may come in any order;
// - weighted, each origin's pairs are sorted by partner index first, so every bin receives
//   its contributions in the plain loop's order (origin, then partner).
// threads = 0, a cut-off that is not finite, or a bin width that is not positive: the plain
// loop, accumulate_pairs. Threads are started through `start` (ordered_parallel).
bool accumulate_pairs_fast(const ModelAtoms& model, int natoms, int first_origin, int last_origin,
                           const PairLoopSettings& settings, const std::vector<float>& norm_factor,
                           const std::vector<float>& weights, PairHistograms& hist,
                           const OriginProgress& progress, int threads,
                           const ThreadStarter& start = ThreadStarter());

}  // namespace kz
