// Placeholders for steps that are still being built; each stops the run plainly.
#include "Model/run_stop.h"
#include "converter/atom_types.h"
#include "converter/atoms_file.h"
#include "converter/cif_reader.h"
#include "converter/displacement.h"
#include "converter/expansion.h"
#include "converter/multiplicity_warning.h"
#include "converter/space_group_registry.h"
#include "converter/structure_writer.h"
#include "converter/xref_reader.h"

namespace kz {
namespace {
[[noreturn]] void pending(const char* what) {
  throw RunTimeError(std::string(what) + " is not built yet");
}
}  // namespace

// (each helper deletes its own placeholders here when its file lands)

}  // namespace kz
