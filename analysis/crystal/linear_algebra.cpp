// Vector routines and the 3-by-3 solver: Crout LU decomposition with scaled partial pivoting.
#include "analysis/crystal/linear_algebra.h"

#include <cmath>
#include <string>
#include <vector>

namespace kz {

float dot3(const Vec3& a, const Vec3& b) {
  float s = 0.0f;
  for (int m = 0; m < 3; ++m) s = s + a[m] * b[m];
  return s;
}

void vec_diff(const Vec3& from, const Vec3& to, Vec3& c) {
  for (int m = 0; m < 3; ++m) c[m] = to[m] - from[m];
}

void cross3(const Vec3& a, const Vec3& b, Vec3& c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

void cross3_col(const Vec3& a, const Vec3& b, Vec3& c) {
  const float c1 = a[1] * b[2] - a[2] * b[1];
  const float c2 = a[2] * b[0] - a[0] * b[2];
  const float c3 = a[0] * b[1] - a[1] * b[0];
  c[0] = c1;
  c[1] = c2;
  c[2] = c3;
}

namespace {

// Stands in for a zero pivot, so that the decomposition can go on.
constexpr float kTiny = 1.0E-20f;

// A matrix held column by column with np rows per column, addressed 1-based.
template <class T>
struct ColumnMajor {
  T* a;
  int np;
  T& operator()(int i, int j) const { return a[(j - 1) * np + (i - 1)]; }
};

// The message of a row of zeros, starting in column 1, then the pause: console lines are
// read until an empty one. End of input during the pause is a run-time error.
void singular_pause(Console& con) {
  con.out << "singular matrix in ludcmp\n";
  std::string line;
  int n = 0;
  do {
    read_reply(con, line, n, 0);  // only its length counts
  } while (n != 0);
}

}  // namespace

void ludcmp(Console& con, float* a_store, int n, int np, int* indx, float& d,
            bool& singular_reported) {
  const ColumnMajor<float> a{a_store, np};
  std::vector<float> vv(static_cast<std::size_t>(n) + 1);  // row scale factors, 1-based
  d = 1.0f;
  for (int i = 1; i <= n; ++i) {
    float big = 0.0f;
    for (int j = 1; j <= n; ++j) {
      const float temp = std::fabs(a(i, j));
      if (temp > big) big = temp;
    }
    if (big == 0.0f && !singular_reported) {
      singular_pause(con);
      singular_reported = true;
    }
    // A row of zeros gets an infinite scale factor (IEEE 1/0); the decomposition goes on.
    vv[i] = 1.0f / big;
  }
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i < j; ++i) {
      float sum = a(i, j);
      for (int k = 1; k < i; ++k) sum = sum - a(i, k) * a(k, j);
      a(i, j) = sum;
    }
    float big = 0.0f;
    // After a row of zeros a candidate can be NaN (infinity times zero), which never
    // wins the comparison; the pivot then stays on the diagonal rather than being left
    // undefined.
    int imax = j;
    for (int i = j; i <= n; ++i) {
      float sum = a(i, j);
      for (int k = 1; k < j; ++k) sum = sum - a(i, k) * a(k, j);
      a(i, j) = sum;
      const float dum = vv[i] * std::fabs(sum);
      if (dum >= big) {
        big = dum;
        imax = i;
      }
    }
    if (j != imax) {
      for (int k = 1; k <= n; ++k) {
        const float dum = a(imax, k);
        a(imax, k) = a(j, k);
        a(j, k) = dum;
      }
      d = -d;
      vv[imax] = vv[j];
    }
    indx[j - 1] = imax;
    if (a(j, j) == 0.0f) a(j, j) = kTiny;
    if (j != n) {
      const float dum = 1.0f / a(j, j);
      for (int i = j + 1; i <= n; ++i) a(i, j) = a(i, j) * dum;
    }
  }
}

void lu_back_substitute(const float* a_store, int n, int np, const int* indx, float* b_store) {
  const ColumnMajor<const float> a{a_store, np};
  auto b = [b_store](int i) -> float& { return b_store[i - 1]; };
  int ii = 0;
  for (int i = 1; i <= n; ++i) {
    const int ll = indx[i - 1];
    float sum = b(ll);
    b(ll) = b(i);
    if (ii != 0) {
      for (int j = ii; j < i; ++j) sum = sum - a(i, j) * b(j);
    } else if (sum != 0.0f) {
      ii = i;
    }
    b(i) = sum;
  }
  for (int i = n; i >= 1; --i) {
    float sum = b(i);
    for (int j = i + 1; j <= n; ++j) sum = sum - a(i, j) * b(j);
    b(i) = sum / a(i, i);
  }
}

void solve3(Console& con, const Mat3& m, const Vec3& b, Vec3& x, bool& singular_reported) {
  Mat3 work = m;
  Vec3 rhs = b;
  int indx[3];
  float d = 0.0f;
  ludcmp(con, work.data(), 3, 3, indx, d, singular_reported);
  lu_back_substitute(work.data(), 3, 3, indx, rhs.data());
  x = rhs;
}

}  // namespace kz
