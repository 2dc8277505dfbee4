// Reading a CIF file: cell, space group, atom sites, displacement parameters, operators.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "Model/console.h"
#include "converter/run_state.h"

namespace kz {

// Rows of the symmetry-operator loop that are stored; further rows are only counted.
constexpr int kMaxSymops = 192;

struct CifReadResult {
  int status = 0;             // 0 good, 3..10 error, -1..-3 warning
  std::string message = std::string(80, ' ');  // 80 characters
  bool isofound = false;      // an atom-site row with a B column was read
  bool anisofound = false;    // the file has an "_atom_site_aniso_label" key record
  bool symops_found = false;  // the file has a "_symmetry_equiv_pos_as_xyz" key record
  int nsymops = 0;            // rows of the operator loop (nposop)
  // The first kMaxSymops operators: three 5-character upper-case texts each.
  std::vector<std::array<std::string, 3>> symops;
};

// Reads the CIF file `file_name` into run.cell, run.sg_number, run.sg_symbol,
// run.unique_atoms, run.isofound and run.anisofound, after the line-feed fix-up (which,
// with records ending at line feeds, leaves the file as it is). Cell values, the group number and the symbol that the file does not
// give keep the caller's values. More atom-site rows than `capacity` stop the run.
CifReadResult readcif(Console& con, const std::string& file_name, int print_level,
                      ConverterRun& run, int capacity = kMaxUnique);

// The parser: reads the first `nrec` records of the file `name` (longest `maxlen`
// characters, as the record inquiry found them) and extracts the data.
CifReadResult readcif2(Console& con, const std::string& name, int print_level, int nrec,
                       int maxlen, ConverterRun& run, int capacity = kMaxUnique);

}  // namespace kz
