// The questions of the distance analysis: range, origin options, unique atoms, bond valences.
#pragma once
#include "Model/console.h"
#include "analysis/geometry/distance_state.h"

namespace kz {

// Asked once before the first pass: how the two numbers of a range are read.
void explain_range(Console& con);

// " Give a and b > " until a reply holds two numbers; an empty reply sets a = -1 and keeps
// b. Then a and b become the centre and the half-width of the accepted range: for b > a
// the range from a to b, otherwise a +/- b.
void ask_range(Console& con, float& a, float& b);

// First pass of a crystal: all model atoms or only the origin cell's as origin atoms,
// and whether the distance lines show cell indices.
void ask_origin_options(Console& con, DistanceState& state);

// The unique-atom menu (default 2); with no unique atom in the cell a note and option 1.
int ask_unique_option(Console& con, int unique_count);

// 2 to compute bond valences, 1 otherwise (default 1 at every prompt).
int ask_bond_valence_option(Console& con);

// Clears `r0`, then reads lines "i j Rij" until an empty one. Types must lie in
// 1..ntypes and differ; a later line for the same pair replaces the value.
void read_bond_valence_parameters(Console& con, int ntypes, BondValenceTable& r0);

}  // namespace kz
