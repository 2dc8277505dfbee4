// The .zarn structure file writer; every record is echoed on the console first.
#include "converter/structure_writer.h"

#include <algorithm>
#include <vector>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/unit_numbers.h"

namespace kz {
namespace {

// No real of the file needs more columns than this (a guard against a value that never fits).
constexpr int kWidestField = 40;

// Fw.d, widened column by column only when the value would otherwise come out as
// asterisks (a weight of 10 or more, a cell edge of 1000 A or more), so that the
// analysis program can still read it; a value that fits is written unchanged.
std::string fit_f(float x, int w, int d) {
  std::string s = fmt_f(x, w, d);
  while (s.find('*') != std::string::npos && w < kWidestField) s = fmt_f(x, ++w, d);
  return s;
}


}  // namespace

void write_structure_file(Console& con, ConverterRun& run) {
  std::ostream& out = con.out;
  const std::string base = fixed(run.base_name, static_cast<std::size_t>(std::max(run.base_len, 0)));
  const std::string file_name = base + ".zarn";
  out << " Creating file " << file_name << '\n';

  const Cell& cell = run.cell;
  int ndc = 1;
  for (float v : {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma}) {
    ndc = std::max(ndc, ndig(out, v));
  }

  OutputFile file;
  const bool file_open =
      open_new_file(con, file_name, file, kUnitStructure, 0, 0, 0, 1) == 0;

  const int ntypes = run.types.ntypes;
  std::string type_list = "atomic coords... (types:";
  for (int t = 1; t <= ntypes; ++t) {
    type_list += fmt_i_fit(t, 2) + "=" + fixed(run.types.symbols[t - 1], 2);
  }
  type_list += ")";

  const std::vector<AtomEntry>& atoms = run.atom_list;
  const int natoms = static_cast<int>(atoms.size());
  const int wn = std::max(3, len_int(natoms + 1));
  const int nd = run.nd;
  const int ndw = run.types.ndw;

  auto write_all = [&](std::ostream& s) {
    s << " File for " << base << " - created by KADRO\n";
    s << " 2 2 " << fmt_i(natoms, len_int(natoms)) << ' ' << fmt_i_fit(ntypes, 2) << " 1.0 "
      << fmt_i_fit(run.weighting_mode, 1) << '\n';
    write_free(s, "unit cell...");
    s << ' ' << fit_f(cell.a, ndc + 4, ndc) << ' ' << fit_f(cell.b, ndc + 4, ndc) << ' '
      << fit_f(cell.c, ndc + 4, ndc) << '\n';
    s << ' ' << fit_f(cell.alpha, ndc + 4, ndc) << ' ' << fit_f(cell.beta, ndc + 4, ndc) << ' '
      << fit_f(cell.gamma, ndc + 4, ndc) << '\n';
    write_free(s);
    write_free(s, type_list);
    for (int j = 0; j < natoms; ++j) {
      const AtomEntry& a = atoms[j];
      s << ' ' << fmt_i(j + 1, wn) << ' ' << fmt_i_fit(a.type, 3) << ' ' << fmt_f(a.x, nd + 3, nd)
        << ' ' << fmt_f(a.y, nd + 3, nd) << ' ' << fmt_f(a.z, nd + 3, nd);
      if (run.weighting_mode != 0 && a.weight != 1.0f) {
        s << ' ' << fit_f(a.weight, ndw + 2, ndw);
      }
      s << "   " << fixed(a.label, kLabelLength) << '\n';
    }
  };
  write_all(out);
  // A file that could not be created or written has had its report; the run goes on
  // without it.
  if (file_open) {
    write_all(file.stream());
    close_new_file(con, file, file_name);
  }
}

}  // namespace kz
