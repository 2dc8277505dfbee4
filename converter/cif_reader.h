// Reading a CIF file: cell, space group, atom sites, displacement parameters, operators.
#pragma once
#include <string>
#include <vector>

#include "Model/console.h"
#include "converter/run_state.h"

namespace kz {

struct CifReadResult {
  int status = 0;             // 0 good, 3..10 error, -1..-3 warning
  std::string message;        // 80 characters
  bool isofound = false;
  bool anisofound = false;
  bool symops_found = false;
  int nsymops = 0;
  std::vector<std::string> symops;
};

// Reads the CIF file `file_name` into run.cell, run.sg_number, run.sg_symbol and
// run.unique_atoms (rewriting it first when its records hold line feeds).
CifReadResult readcif(Console& con, const std::string& file_name, int print_level,
                      ConverterRun& run);

}  // namespace kz
