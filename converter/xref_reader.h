// Reading an ICSD .xref file and expanding its atoms (file option 1).
#pragma once
#include "Model/console.h"
#include "converter/run_state.h"
#include "converter/space_group_registry.h"

namespace kz {

// Asks for the file's name, reads it, settles setting and tolerance and expands every
// atom into run.atom_list; the main program then goes on with its later steps.
void read_xref(Console& con, ConverterRun& run, const SgSettingTable& table);

}  // namespace kz
