// Helpers for fixed-length texts: padding, cutting, trimming and padded comparison.
#include "Model/fixed_text.h"

namespace kz {

std::string fixed(const std::string& s, std::size_t n) {
  if (s.size() >= n) return s.substr(0, n);
  return s + std::string(n - s.size(), ' ');
}

std::string trim_right(const std::string& s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return s.substr(0, e);
}

bool padded_equal(const std::string& a, const std::string& b) {
  std::size_t n = a.size() > b.size() ? a.size() : b.size();
  return fixed(a, n) == fixed(b, n);
}

char col(const std::string& s, int p) {
  if (p < 1 || static_cast<std::size_t>(p) > s.size()) return ' ';
  return s[p - 1];
}

std::string cols(const std::string& s, int p, int q) {
  std::string r;
  for (int i = p; i <= q; ++i) r += col(s, i);
  return r;
}

}  // namespace kz
