// Vector routines and the 3-by-3 linear solver (LU decomposition with scaled partial pivoting).
#pragma once
#include "Model/console.h"
#include "analysis/crystal/vec3.h"

namespace kz {

// a . b, formed in component order from 0.
float dot3(const Vec3& a, const Vec3& b);
// vec_diff(from, to, c): c = to - from, the vector from point `from` to point `to`. Note
// the order: the point subtracted comes first.
void vec_diff(const Vec3& from, const Vec3& to, Vec3& c);
// The cross product c = a x b, each component stored as soon as it is computed, so c
// must be a vector apart from a and b.
void cross3(const Vec3& a, const Vec3& b, Vec3& c);
// The cross product c = a x b with all three components computed before any is stored,
// so c may be a or b (the product written over one of its factors).
void cross3_col(const Vec3& a, const Vec3& b, Vec3& c);

// LU decomposition in place of the n-by-n matrix held column by column in `a` with np
// rows per column (element (i,j), 1-based, at a[(j-1)*np + (i-1)]); indx[0..n-1] receive
// the 1-based pivot rows, d the parity (+1 or -1). A row of zeros writes
// "singular matrix in ludcmp" and waits for an empty console line, unless
// `singular_reported` is already set (the message and pause come once per run); it is
// set afterwards.
void ludcmp(Console& con, float* a, int n, int np, int* indx, float& d, bool& singular_reported);
// Solves with the decomposition left by ludcmp: b is replaced by the solution.
void lu_back_substitute(const float* a, int n, int np, const int* indx, float* b);
// x = the solution of m x = b; m and b unchanged.
void solve3(Console& con, const Mat3& m, const Vec3& b, Vec3& x, bool& singular_reported);

}  // namespace kz
