// Hand-made molecules for the tests of the analysis steps: the atoms are their own model.
#pragma once
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Model/console.h"
#include "analysis/run_state.h"

namespace kz {

struct HandAtom {
  int type;
  Vec3 pos;
};

// A molecule (no layers) whose model is the cell itself; output files are named after
// `base` (give a path inside a scratch directory).
inline ZarnRun molecule_run(const std::vector<HandAtom>& atoms, const std::string& base) {
  ZarnRun run;
  run.base_name = base;
  run.cell_mode = 0;
  run.natoms = static_cast<int>(atoms.size());
  run.model.layers = 0;
  run.model.f = 1;
  run.model.origin_cell = 1;
  run.model.count = run.natoms;
  for (const HandAtom& a : atoms) {
    run.model.pos.push_back(a.pos);
    run.model.type.push_back(a.type);
    run.ntypes = std::max(run.ntypes, a.type);
  }
  return run;
}

// Appends a central atom of type 1 at `centre` and its corners (type 2) at centre +
// offset, in the order given.
inline void add_polyhedron(std::vector<HandAtom>& atoms, const Vec3& centre,
                           const std::vector<Vec3>& offsets) {
  atoms.push_back({1, centre});
  for (const Vec3& o : offsets) {
    atoms.push_back({2, Vec3{centre[0] + o[0], centre[1] + o[1], centre[2] + o[2]}});
  }
}

// A console reading `replies` and writing into `out`.
struct TestConsole {
  explicit TestConsole(const std::string& replies) : in(replies) {}
  std::istringstream in;
  std::ostringstream out;
  Console con{in, out};
};

}  // namespace kz
