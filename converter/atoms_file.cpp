// The .atm input file for the outside program ATOMS.
#include "converter/atoms_file.h"

#include <algorithm>
#include <string>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/labelled_print.h"
#include "Model/unit_numbers.h"

namespace kz {

void write_atoms_file(Console& con, ConverterRun& run) {
  std::ostream& out = con.out;
  const std::string file_name =
      fixed(run.base_name, static_cast<std::size_t>(std::max(run.base_len, 0))) + ".atm";
  out << " Creating file " << file_name << '\n';
  OutputFile file;
  const bool file_open = open_new_file(con, file_name, file, kUnitAtoms, 0, 0, 0, 1) == 0;

  const std::vector<UniqueAtom>& atoms = run.unique_atoms;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const std::string symbol = fixed(atoms[i].element, 2);
    // The running count per element, whatever the serial numbers of the input.
    int k = 1;
    for (std::size_t m = 0; m < i; ++m) {
      if (fixed(atoms[m].element, 2) == symbol) ++k;
    }
    const int ls = symbol[1] == ' ' ? 1 : 2;
    const int lk = len_int(k);
    // Symbol, count and gap fill five columns; a longer label is written without a gap.
    const std::string record = " " + symbol.substr(0, ls) + fmt_i(k, lk) +
                               fmt_x(std::max(0, 5 - ls - lk)) + " " + fmt_f(atoms[i].x, 7, 4) +
                               " " + fmt_f(atoms[i].y, 7, 4) + " " + fmt_f(atoms[i].z, 7, 4);
    out << record << '\n';
    // A file that could not be created has had its report; the run goes on without it.
    if (file_open) file.stream() << record << '\n';
  }
  close_new_file(con, file, file_name);
}

}  // namespace kz
