// Fortran-style edit descriptors: every formatted field of both programs is built here.
#pragma once
#include <string>

namespace kz {

// Iw: integer right-justified in w columns; w asterisks when it does not fit
// (w <= 0: the value's own width, as fmt_i0).
std::string fmt_i(long long v, int w);
// Iw widened to the value's own width when it does not fit in w columns: a legal count
// too wide for its field never prints as asterisks; a value that fits is exactly Iw.
std::string fmt_i_fit(long long v, int w);
// I in its own width (exactly len_int(v) columns).
std::string fmt_i0(long long v);
// Fw.d: fixed point with d decimals in w columns; w asterisks when it does not fit.
// Reals are passed as double; a float converts exactly, so a single-precision value
// prints exactly as the single-precision value.
std::string fmt_f(double x, int w, int d);
// Gw.d: d significant digits; fixed form followed by four blanks when
// 0.1 <= |x| < 10^d after rounding to d significant digits, else the Ew.d form.
// Zero is written in fixed form with d-1 decimals and four blanks. The two limits are
// evaluated in single precision, as gfortran does for a REAL(4): a value within about
// an ulp of a limit may take the other form or one decimal fewer (see the .cpp).
// w asterisks when the chosen form does not fit.
std::string fmt_g(double x, int w, int d);
// Ew.d: 0.dddE+xx form (three-digit exponents drop the letter: 0.ddd+100).
std::string fmt_e(double x, int w, int d);
// Aw: w > length right-justifies, w < length keeps the leftmost w characters.
std::string fmt_a(const std::string& s, int w);
// nX: n blanks.
std::string fmt_x(int n);

}  // namespace kz
