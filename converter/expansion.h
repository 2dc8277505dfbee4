// Symmetry expansion of one atom into its positions in the cell, with duplicate removal.
#pragma once
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "converter/run_state.h"

namespace kz {

// Positions of one atom under expansion (xt, yt, zt); position 1 is element 0.
using TempPositions = std::vector<std::array<float, 3>>;

// Wraps one fractional coordinate into [0,1): while negative add 1, then drop the
// integer part. Values below -2^23 are integers and give 0; -0.0 gives 0.0; a value
// that is not finite (the readers refuse those) gives 0.0.
float reg1(float v);
// Wraps three fractional coordinates into [0,1) in place.
void reg(float& x, float& y, float& z);

// Permutes (p, q, r) by an axis code, then wraps them (mode 0) or takes their absolute
// values (mode 1). Codes: 1 unchanged (no wrap), 2 (q,p,r), 3 (q,r,p), 4 (-r,q,p),
// 5 (r,p,q), 6 (p,r,q), 7 (r,-q,p). Any other code writes an error line on `out` and
// leaves the order unchanged.
void swap_axes(std::ostream& out, int code, int mode, float& p, float& q, float& r);

// Appends (x, y, z) to atom_list unless it coincides, within `tolerance` per coordinate
// and modulo 1, with one of the entries first .. end (0-based first). The new entry
// takes `element` and `weight`. Returns true when appended.
bool addit(std::vector<AtomEntry>& atom_list, std::size_t first, float x, float y, float z,
           float tolerance, const std::string& element, float weight);

// Appends one translated copy of the base positions 1..ngen as block ncoord, and
// counts ncoord up.
void apply_general(float tx, float ty, float tz, TempPositions& temp, int ngen, int& ncoord);

// Capacity check before an atom's n positions are stored, with natoms entries in use
// (the atom's own included): stops the run (status 1) when natoms + n > max_at.
void set_ele(std::ostream& out, int natoms, int n, int max_at);

// The atom's site label: "(" element serial [" " site] ")", blank padded to 15.
std::string site_label(const std::string& element, int serial, const std::string& site);

// Expands one atom of the asymmetric unit by the general positions of run.sg_number and
// run.setting, appending the positions kept to run.atom_list; x, y, z are moved to the
// standard setting when the setting has an axis code (and the cell edges permuted on
// the first atom). Raises run.nd when a kept position needs more decimals
// (raise_nd_for_positions). Returns npos. Stops the run (status 1) when the atom list is
// full.
int do_atom(std::ostream& out, ConverterRun& run, float& x, float& y, float& z,
            const std::string& site, const std::string& element, float occupancy, int serial);

}  // namespace kz
