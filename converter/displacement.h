// Mean-square displacements per atom type and pair, and the .urms file (CIF input).
#pragma once
#include "Model/console.h"
#include "converter/run_state.h"

namespace kz {

// The converter's last step for a CIF file with full multiplicities: on request, each
// unique atom's mean-square displacement from the factors chosen, the means per type, of
// all atoms and per pair of types on the console, and the .urms file.
void displacement_step(Console& con, ConverterRun& run);

// Mean-square displacement (A^2) of an atom with anisotropic U (U11, U22, U33, U12, U13,
// U23 in A^2) in a general cell: edges in Angstrom, angles in degrees.
float usq_ave(float a, float b, float c, float alpha, float beta, float gamma, const float u[6]);

// c := a x b for 3-by-3 tables.
void matrix_prod(float c[3][3], const float a[3][3], const float b[3][3]);

}  // namespace kz
