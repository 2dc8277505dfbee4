// Fortran-style edit descriptors Iw, I (own width), Fw.d, Gw.d, Ew.d, Aw and nX.
//
// Reals are rounded from their exact binary value to the digits the field shows, an
// exact tie going to the even digit (the rounding of the C library's conversion, which
// is also what gfortran writes for a REAL(4) under its default rounding mode). A
// negative value keeps its minus sign even when it rounds to zero ("-0.00"), and -0.0
// is written with a minus sign. The leading zero before the decimal point is dropped
// only when the field has no room for it.
#include "Model/fortran_format.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kz {

namespace {

std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

// Right-justifies s in w columns; w asterisks when it does not fit.
std::string right(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(w - s.size(), ' ') + s;
}

// Infinity and NaN as gfortran writes them: "Infinity"/"Inf" (with "-" when negative)
// or "NaN", right-justified in the full field; asterisks when not even the short form fits.
std::string inf_nan(double x, int w) {
  if (std::isnan(x)) return right("NaN", w);
  const bool neg = std::signbit(x);
  const std::string full = neg ? "-Infinity" : "Infinity";
  if (static_cast<int>(full.size()) <= w) return right(full, w);
  return right(neg ? "-Inf" : "Inf", w);
}

// The digits of |x| with the sign in front, right-justified in w columns. When they do
// not fit, a leading zero before the point is dropped if `zero_optional`; w asterisks
// when even that does not fit.
std::string signed_field(std::string s, bool neg, bool zero_optional, int w) {
  const int room = w - (neg ? 1 : 0);
  if (static_cast<int>(s.size()) > room) {
    if (zero_optional && static_cast<int>(s.size()) - 1 <= room)
      s.erase(0, 1);
    else
      return stars(w);
  }
  if (neg) s.insert(s.begin(), '-');
  return right(s, w);
}

// |x| rounded to d decimals, as "<int>.<d decimals>" (the integer part always present).
std::string fixed_digits(double ax, int d) {
  char buf[128];
  int n = std::snprintf(buf, sizeof buf, "%#.*f", d, ax);
  if (n < static_cast<int>(sizeof buf)) return std::string(buf, n);
  std::string big(n + 1, '\0');
  std::snprintf(&big[0], big.size(), "%#.*f", d, ax);
  big.resize(n);
  return big;
}

// |x| rounded to sig significant digits: the digits and the exponent k of the form
// 0.d1d2...dsig x 10^k. Zero gives sig zeros and k = 0.
void sig_digits(double ax, int sig, std::string& digits, int& k) {
  // "%.*e" writes d.ddd...e+XXX.
  char small[128];
  std::string big;
  char* buf = small;
  const int n = std::snprintf(small, sizeof small, "%.*e", sig - 1, ax);
  if (n >= static_cast<int>(sizeof small)) {
    big.resize(n + 1);
    buf = &big[0];
    std::snprintf(buf, big.size(), "%.*e", sig - 1, ax);
  }
  digits.clear();
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  const int e = std::atoi(p + 1);
  k = ax == 0.0 ? 0 : e + 1;
}

// 10^n in single precision, built as gfortran's run-time library builds it.
float power_of_ten(int n) {
  float r = 1.0f;
  for (int i = 0; i < (n >= 0 ? n : -n); ++i) r *= 10;
  return n >= 0 ? r : static_cast<float>(1.0 / r);
}

// Gw.d's choice for |x| = ax: -1 for the exponent form, else the number k of digits
// before the point in the fixed form (0 for 0.1 <= |x| < 1).
//
// The limits 0.1 and 10^d are taken after rounding to d significant digits, i.e.
// fixed form when 0.1 - 0.5*10^(-d-1) <= |x| < 10^d - 0.5. gfortran evaluates these
// limits in the precision of the value (single precision here), so a value within an
// ulp or so of a limit falls on the side that single-precision arithmetic gives, not
// on the side that its exact decimal rounding gives: 0.099999994 (the float below 0.1)
// is written " 0.1000000    " by G14.7, not " 0.9999999E-01", and 9.95 (9.9499998)
// by G9.2 as "  10.    ". The single-precision steps below reproduce that choice for
// every float (checked against tests/data/fortran_format_cases.txt); a double that is
// not a float is judged by its nearest float, its digits still come from the double.
int g_fixed_exponent(double ax, int d) {
  if (ax == 0.0) return 0;
  // A nonzero double outside the float range: no fixed form can show it.
  if (ax > FLT_MAX) return -1;
  const float m = static_cast<float>(ax);
  if (m == 0.0f) return -1;
  const float r = 0.5f;
  const float exp_d = power_of_ten(d);
  const float r_sc = 1 - r / exp_d;
  volatile float temp = 0.1 * r_sc;  // double product, rounded to single
  if (m < temp || r >= exp_d - m) return -1;
  // Bisection for the first power 10^(mid-1)*r_sc above m.
  int low = 0, high = d + 1, lbound = 0, ubound = d + 1, mid = 0;
  while (low <= high) {
    mid = (low + high) / 2;
    temp = power_of_ten(mid - 1) * r_sc;
    if (m < temp) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (m > temp) {
      lbound = mid;
      if (ubound == lbound + 1) {
        ++mid;
        break;
      }
      low = mid + 1;
    } else {
      ++mid;
      break;
    }
  }
  return mid - 1;
}

}  // namespace

std::string fmt_i(long long v, int w) {
  if (w <= 0) return fmt_i0(v);
  return right(fmt_i0(v), w);
}

std::string fmt_i_fit(long long v, int w) {
  const std::string own = fmt_i0(v);
  return static_cast<int>(own.size()) > w ? own : right(own, w);
}

std::string fmt_i0(long long v) {
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%lld", v);
  return std::string(buf, n);
}

std::string fmt_f(double x, int w, int d) {
  if (w <= 0) return std::string();
  if (d < 0) d = 0;
  if (!std::isfinite(x)) return inf_nan(x, w);
  const std::string s = fixed_digits(std::fabs(x), d);
  // Without a digit before the point the leading zero may go, if decimals remain.
  return signed_field(s, std::signbit(x), s[0] == '0' && s[1] == '.' && d > 0, w);
}

std::string fmt_e(double x, int w, int d) {
  if (w <= 0) return std::string();
  if (d < 1) d = 1;
  if (!std::isfinite(x)) return inf_nan(x, w);
  const bool neg = std::signbit(x);
  std::string digits;
  int k = 0;
  sig_digits(std::fabs(x), d, digits, k);
  char ebuf[16];
  const int ak = k < 0 ? -k : k;
  if (ak <= 99)
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", k < 0 ? '-' : '+', ak);
  else if (ak <= 999)
    std::snprintf(ebuf, sizeof ebuf, "%c%03d", k < 0 ? '-' : '+', ak);
  else
    return stars(w);
  return signed_field("0." + digits + ebuf, neg, true, w);
}

std::string fmt_g(double x, int w, int d) {
  if (w <= 0) return std::string();
  if (d < 1) d = 1;
  if (!std::isfinite(x)) return inf_nan(x, w);
  const int k = g_fixed_exponent(std::fabs(x), d);
  if (k < 0) return fmt_e(x, w, d);
  // Fixed form: the same d significant digits, the point after digit k, four blanks.
  if (w <= 4) return stars(w);
  const std::string f = fmt_f(x, w - 4, x == 0.0 ? d - 1 : d - k);
  return f[0] == '*' ? stars(w) : f + "    ";
}

std::string fmt_a(const std::string& s, int w) {
  if (w <= 0) return std::string();
  const std::size_t n = static_cast<std::size_t>(w);
  if (s.size() >= n) return s.substr(0, n);
  return std::string(n - s.size(), ' ') + s;
}

std::string fmt_x(int n) { return std::string(n > 0 ? n : 0, ' '); }

}  // namespace kz
