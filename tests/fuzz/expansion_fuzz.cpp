// Fuzz target: expansion of atoms for every programmed group and setting, any coordinates.
//
// Input: byte 0 picks the group (among the programmed ones), byte 1 the setting, bytes
// 2..5 the duplicate tolerance (a float's bits), then 12 bytes per atom: x, y, z as the
// bits of floats, so huge, tiny, negative and non-finite values all occur.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Model/run_stop.h"
#include "converter/expansion.h"
#include "converter/run_state.h"
#include "converter/space_group_registry.h"

namespace {

float float_at(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

bool in_cell(float v) { return v >= 0.0f && v < 1.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kz::SgSettingTable table = kz::build_sg_setting_table();
  static const std::vector<int> groups = [] {
    std::vector<int> g;
    for (int n = 1; n <= 230; ++n)
      if (table.programmed[n] == 1) g.push_back(n);
    return g;
  }();
  if (size < 6 || groups.empty()) return 0;
  kz::ConverterRun run;
  run.sg_number = groups[data[0] % groups.size()];
  run.setting = 1 + data[1] % table.nsettings[run.sg_number];
  run.dup_tolerance = float_at(data + 2);
  // Tolerances come from a typed real: finite, but of any size or sign.
  if (!std::isfinite(run.dup_tolerance)) run.dup_tolerance = 0.001f;
  run.cell.a = 5.0f;
  run.cell.b = 6.0f;
  run.cell.c = 7.0f;
  std::ostringstream out;
  try {
    for (std::size_t at = 6; at + 12 <= size; at += 12) {
      float x = float_at(data + at), y = float_at(data + at + 4), z = float_at(data + at + 8);
      kz::reg(x, y, z);
      if (!in_cell(x) || !in_cell(y) || !in_cell(z)) std::abort();
      const std::size_t before = run.atom_list.size();
      const int npos = kz::do_atom(out, run, x, y, z, "4a  ", "Na", 1.0f, 1);
      run.first_atom_done = 1;
      if (npos < 1 || npos > kz::kMaxTemp) std::abort();
      if (run.atom_list.size() != before + static_cast<std::size_t>(npos)) std::abort();
      if (run.atom_list.size() > static_cast<std::size_t>(kz::kMaxAt)) std::abort();
      for (std::size_t k = before; k < run.atom_list.size(); ++k) {
        const kz::AtomEntry& e = run.atom_list[k];
        if (!in_cell(e.x) || !in_cell(e.y) || !in_cell(e.z)) std::abort();
      }
    }
  } catch (const kz::ProgramStop&) {
  }
  return 0;
}
