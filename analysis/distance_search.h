// The partners of one origin atom: every model atom at an accepted distance, in index order.
#pragma once
#include <vector>

#include "analysis/run_state.h"

namespace kz {

// A model atom accepted as a partner, and its distance from the origin atom.
struct Partner {
  int index;  // model index, 1-based
  float d;    // Angstrom
};

// Fills `partners` with every model atom j = 1..natmod, the origin atom i itself included,
// whose distance d from model atom i satisfies |d - centre| < half_width, in increasing j.
// d is the single-precision square root of dx*dx + dy*dy + dz*dz, summed in that order;
// any faster search must accept the same atoms with bit-identical distances.
void find_partners(const ModelAtoms& model, int i, float centre, float half_width,
                   std::vector<Partner>& partners);

}  // namespace kz
