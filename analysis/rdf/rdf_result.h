// What the distribution-function step returns for the output step: data only.
#pragma once
#include <cstddef>
#include <vector>

namespace kz {

// Settings of the distribution functions.
struct RdfSettings {
  float rmax = 10.0f;   // Angstrom
  float dr = 0.01f;     // bin width, Angstrom
  float rmin = 0.01f;   // minimum acceptable distance, Angstrom
  int npoints = 0;      // rmax/dr to the nearest integer
  int norm_option = 1;  // 1 area, 2 height
  int total_answer = 2; // 1 computed, 2 not computed
};

// Pair histograms of every ordered pair of types, bins 0..npoints (bin npoints stays 0).
struct PairHistograms {
  int ntypes = 0;
  int npoints = 0;
  std::vector<float> values;  // (p, q, m) at ((p-1)*ntypes + (q-1))*(npoints+1) + m

  void reset(int types, int points) {
    ntypes = types;
    npoints = points;
    values.assign(static_cast<std::size_t>(types) * types * (points + 1), 0.0f);
  }
  float& at(int p, int q, int m) {
    return values[(static_cast<std::size_t>(p - 1) * ntypes + (q - 1)) * (npoints + 1) + m];
  }
  float at(int p, int q, int m) const {
    return values[(static_cast<std::size_t>(p - 1) * ntypes + (q - 1)) * (npoints + 1) + m];
  }
};

// The step's settings and everything it computed; per-type values of type t at t-1.
struct RdfResult {
  RdfSettings settings;
  std::vector<float> norm_factor;  // histogram normalisation of each type
  // Coherent scattering length of each type, fm: as given at the total's questions, or the
  // element's value when the total was not computed.
  std::vector<float> b;
  PairHistograms histograms;
  std::vector<float> total_rdf;  // bins 0..npoints; all 0 when the total was not computed

  bool total_computed() const { return settings.total_answer == 1; }
};

}  // namespace kz
