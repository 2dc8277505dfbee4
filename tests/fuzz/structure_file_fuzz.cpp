// Fuzz target: the analysis program's structure-file reader, cell summary and model builder
// on any file contents, with the questions answered from a script.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Model/console.h"
#include "Model/run_stop.h"
#include "analysis/capacities.h"
#include "analysis/crystal/cell_summary.h"
#include "analysis/crystal/model_builder.h"
#include "analysis/crystal/structure_reader.h"

namespace {

// Replies: the end of the singular-matrix pause, "Give CR" or the re-boxing answer, then
// layers until a model fits (a model of 0 layers always does).
const char* const kReplies[] = {"\n1\n1\n0\n", "\n2\n0\n", "\n\n1\n2\n0\n", "x\n\n1\n0\n"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  std::istringstream in(kReplies[size % 4]);
  std::ostringstream out;
  kz::Console con{in, out};
  try {
    const kz::StructureFile f = kz::read_structure_file(con, file, "input.zarn");
    // What the reader lets through fits the tables (a negative type count passes it with
    // no types: the summary stops on it).
    if (f.natoms() > kz::kMaxCellAtoms) std::abort();
    if (f.declared_types > kz::kMaxTypes) std::abort();
    const int declared = f.declared_types > 0 ? f.declared_types : 0;
    if (f.atom_types.size() != static_cast<std::size_t>(declared)) std::abort();
    for (const kz::CellAtom& a : f.cell_atoms)
      if (a.multiplicity < 1 || a.multiplicity > f.natoms()) std::abort();
    const kz::DerivedCell cell = kz::cell_summary(con, f);
    // What the summary derives matches the file: a position per atom and a count per
    // type, the counts adding up to the atoms (an atom of a type without a row stops).
    if (cell.positions.size() != f.cell_atoms.size()) std::abort();
    if (cell.type_counts.size() != f.atom_types.size()) std::abort();
    int counted = 0;
    for (const kz::TypeCount& t : cell.type_counts) counted += t.count;
    if (counted != f.natoms()) std::abort();
    if (cell.weighting_mode != 0 && cell.weighting_mode != f.weighting_mode) std::abort();
    const kz::ModelAtoms m = kz::build_model(con, f, cell);
    // What the later steps rely on: a model within its capacity, every atom of a type
    // that has a row in the table of the types.
    if (m.count() > kz::kMaxModelAtoms) std::abort();
    if (m.type.size() != m.pos.size()) std::abort();
    if (m.count() != f.natoms() * m.cells()) std::abort();
    for (int t : m.type)
      if (t < 1 || t > f.ntypes()) std::abort();
  } catch (const kz::ProgramStop&) {
  } catch (const kz::RunTimeError&) {
  }
  return 0;
}
