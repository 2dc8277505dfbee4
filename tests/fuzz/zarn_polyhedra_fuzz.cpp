// Fuzz target: the octahedron volumes and the polyhedral distortion report on arbitrary
// corner positions (degenerate, collinear, coincident, huge, not finite).
//
// Input: byte 0 picks the coordination number (3, 4 or 6), then 12 bytes per position
// (x, y, z as the bits of floats): the central atom, then its corners.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "Model/console.h"
#include "Model/run_stop.h"
#include "analysis/geometry/polyhedral_distortion.h"
#include "analysis/geometry/polyhedron_volume.h"
#include "tests/fuzz/private_dir.h"

namespace {

float float_at(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The numbered .PAN files go to a private directory, emptied between inputs.
const std::string& base_name() {
  static const kz_fuzz::PrivateDir dir("zarn_polyhedra");
  static const std::string base = dir.path + "/p";
  return base;
}

bool all_finite_below(const kz::Vec3& v, float limit) {
  for (float x : v)
    if (!(std::fabs(x) < limit)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int kNumbers[] = {3, 4, 6};
  if (size < 1) return 0;
  const int n = kNumbers[data[0] % 3];
  if (size < 1 + 12 * static_cast<std::size_t>(n + 1)) return 0;
  const std::string& base = base_name();
  kz::ModelAtoms model;
  for (int k = 0; k <= n; ++k) {
    const uint8_t* p = data + 1 + 12 * k;
    model.pos.push_back({float_at(p), float_at(p + 4), float_at(p + 8)});
    model.type.push_back(k == 0 ? 1 : 2);
  }
  kz::NeighbourLists lists;
  lists.rmin = 0.0f;
  lists.rmax = 3.0f;
  lists.counts.assign(static_cast<std::size_t>(n + 1), 1);
  lists.counts[0] = n;
  lists.table.assign(static_cast<std::size_t>(n + 1), {});
  for (int k = 1; k <= n; ++k) lists.table[0][static_cast<std::size_t>(k - 1)] = k + 1;

  bool moderate = true;  // positions whose products stay far from overflow
  for (const kz::Vec3& v : model.pos) moderate = moderate && all_finite_below(v, 1.0E9f);
  if (n == 6) {
    std::array<kz::Vec3, 6> corners{};
    for (std::size_t k = 0; k < 6; ++k) corners[k] = model.pos[k + 1];
    const kz::OctahedronVolumes v = kz::octahedron_volumes(model.pos[0], corners);
    if (moderate && (!(v.bwd >= 0.0f) || !(v.qrv >= 0.0f))) std::abort();
    for (int l = 1; l <= 6; ++l) {
      // The order names the five other corners, each once.
      const std::array<int, 5> order = kz::corner_order(corners, l);
      int seen = 0;
      for (int c : order) {
        if (c < 1 || c > 6 || c == l || (seen & (1 << c))) std::abort();
        seen |= 1 << c;
      }
    }
  }
  // The report: the coordination number, then the paging prompt answered for continuous
  // output.
  std::istringstream in(std::to_string(n) + "\nc\n");
  std::ostringstream out;
  kz::Console con{in, out};
  try {
    kz::distort_poly(con, base, model, lists, 1, 1);
  } catch (const kz::ProgramStop&) {
    std::abort();
  } catch (const kz::RunTimeError&) {
    std::abort();
  }
  if (moderate && out.str().find("NaN") != std::string::npos) std::abort();
  std::remove((base + ".PAN1").c_str());
  return 0;
}
