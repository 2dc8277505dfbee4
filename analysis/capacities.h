// The analysis program's capacities, each named once and tested where the data enter.
#pragma once

namespace kz {

constexpr int kMaxCellAtoms = 189000;   // atoms per cell
constexpr int kMaxModelAtoms = 189000;  // atoms in the model crystal
constexpr int kMaxTypes = 12;           // atom types
constexpr int kMaxRdfPoints = 100000;   // distribution-function points (bins 0..100000 held)
constexpr int kMaxNeighbours = 15;      // neighbours per atom in a neighbour list

}  // namespace kz
