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
#include "analysis/crystal/cell_summary.h"
#include "analysis/crystal/model_builder.h"
#include "analysis/run_state.h"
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
  kz::ZarnRun run;
  run.names.structure_file_name = "input.zarn";
  try {
    kz::read_structure_file(con, file, run.names.structure_file_name, run);
    // What the reader lets through fits the tables (a negative type count passes it with
    // no types: the summary stops on it).
    if (run.natoms < 0 || run.natoms > kz::kMaxCellAtoms) std::abort();
    if (run.ntypes > kz::kMaxTypes) std::abort();
    if (run.cell_atoms.size() != static_cast<std::size_t>(run.natoms)) std::abort();
    if (run.atom_types.size() != static_cast<std::size_t>(run.ntypes > 0 ? run.ntypes : 0))
      std::abort();
    kz::cell_summary(con, run);
    kz::build_model(con, run);
    // What the later steps rely on: a model within its capacity, every atom of a type
    // that has a row in the table of the types, and fractions re-boxed or left alone.
    const kz::ModelAtoms& m = run.model;
    if (m.count() > kz::kMaxModelAtoms) std::abort();
    if (m.type.size() != m.pos.size()) std::abort();
    if (m.count() != run.natoms * m.cells()) std::abort();
    for (int t : m.type)
      if (t < 1 || t > run.ntypes) std::abort();
    for (const kz::CellAtom& a : run.cell_atoms)
      if (a.multiplicity < 1 || a.multiplicity > run.natoms) std::abort();
  } catch (const kz::ProgramStop&) {
  } catch (const kz::RunTimeError&) {
  }
  return 0;
}
