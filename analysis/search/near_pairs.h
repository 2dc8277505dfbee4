// Candidate partners of one point from the grid, with distances exactly as the plain loops.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "analysis/crystal/dist3.h"
#include "analysis/search/cell_index.h"

namespace kz {

// Sorts v[begin..end()) by index_of(element), a model index from 1 and distinct within the
// run, into the order in which the plain loops meet the partners. Long runs are sorted by
// the index's digits of 9 bits from the lowest (linear in their length), through
// `scratch`; short ones by comparison.
template <class T, class IndexOf>
void sort_by_model_index(std::vector<T>& v, std::size_t begin, std::vector<T>& scratch,
                         IndexOf&& index_of) {
  const std::size_t n = v.size() - begin;
  const auto first = v.begin() + static_cast<std::ptrdiff_t>(begin);
  if (n < 256) {
    std::sort(first, v.end(), [&](const T& a, const T& b) { return index_of(a) < index_of(b); });
    return;
  }
  unsigned largest = 0;
  for (auto it = first; it != v.end(); ++it)
    largest = std::max(largest, static_cast<unsigned>(index_of(*it)));
  scratch.resize(n);
  T* from = &*first;
  T* to = scratch.data();
  int passes = 0;
  for (unsigned shift = 0; shift < 32 && (largest >> shift) != 0; shift += 9, ++passes) {
    std::size_t count[513] = {};
    for (std::size_t i = 0; i < n; ++i)
      ++count[((static_cast<unsigned>(index_of(from[i])) >> shift) & 511u) + 1];
    for (int b = 0; b < 512; ++b) count[b + 1] += count[b];
    for (std::size_t i = 0; i < n; ++i)
      to[count[(static_cast<unsigned>(index_of(from[i])) >> shift) & 511u]++] = from[i];
    std::swap(from, to);
  }
  if (passes % 2 == 1)
    std::copy(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(n), first);
}

// Calls on_pair(k, d) for every atom k (1-based model index) of the grid's runs around o:
// all atoms within the grid's cut-off and some beyond it, in grid order. d is the
// distance of the plain loops, the single-precision square root of dx*dx + dy*dy + dz*dz
// summed in that order (the sign of the differences does not change their squares), so
// the caller's test of d gives the plain loop's verdict bit for bit. The distances of a
// block are computed first, in a loop the compiler can vectorise (square roots are
// correctly rounded there too), then handed over one by one.
template <class OnPair>
void for_each_near_pair(const CellIndex& grid, const Vec3& o, OnPair&& on_pair) {
  constexpr int kBlock = 64;
  const float ox = o[0], oy = o[1], oz = o[2];
  grid.for_each_run(o,
                    [&](const float* x, const float* y, const float* z, const int* index, int n) {
                      float d[kBlock];
                      for (int s = 0; s < n; s += kBlock) {
                        const int m = std::min(kBlock, n - s);
                        for (int t = 0; t < m; ++t)
                          d[t] = dist3(ox, oy, oz, x[s + t], y[s + t], z[s + t]);
                        for (int t = 0; t < m; ++t) on_pair(index[s + t], d[t]);
                      }
                    });
}

}  // namespace kz
