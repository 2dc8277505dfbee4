// Symmetry expansion of one atom into its positions in the cell, with duplicate removal.
#pragma once
#include <ostream>
#include <string>

#include "converter/run_state.h"

namespace kz {

// Wraps three fractional coordinates into [0,1) in place.
void reg(float& x, float& y, float& z);

// Expands one atom of the asymmetric unit by the general positions of run.sg_number and
// run.setting, appending the positions kept to run.atom_list; x, y, z are moved to the
// standard setting when the setting has an axis code (and the cell edges permuted on
// the first atom). Returns npos. Stops the run (status 1) when the atom list is full.
int do_atom(std::ostream& out, ConverterRun& run, float& x, float& y, float& z,
            const std::string& site, const std::string& element, float occupancy, int serial);

}  // namespace kz
