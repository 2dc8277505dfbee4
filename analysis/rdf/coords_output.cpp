// The .coords file: the model crystal's atoms with their types and Cartesian positions.
#include "analysis/rdf/coords_output.h"

#include <cstddef>
#include <ostream>
#include <string>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/unit_numbers.h"

namespace kz {

void write_coords(Console& con, const RunNames& names, const StructureFile& file,
                  const DerivedCell& cell, const ModelAtoms& model) {
  if (cell.weighted()) write_free(con.out, "NB: Weighting will be lost");
  const std::string name = names.base_name + ".coords";
  write_free(con.out, "Writing coords to file ", trim_right(name));
  OutputFile output;
  if (open_new_file(con, name, output, kUnitCoords, 0, static_cast<int>(names.base_name.size()),
                    0, 1) != 0)
    return;
  std::ostream& coords = output.stream();
  write_free(coords, "Coords file calculated by program ZARN");
  write_free(coords, "Input file: ", trim_right(names.full_name));
  write_free(coords, "Title: ", trim_right(file.title));
  const int count = model.count();
  const int width = len_int(count);
  for (int k = 1; k <= count; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const Vec3& r = model.pos[i];
    coords << " " << fmt_i(k, width) << fmt_x(2) << fmt_i(model.type[i], 2);
    for (int c = 0; c < 3; ++c) coords << fmt_x(3) << fmt_f(r[c], 14, 7);
    coords << "\n";
  }
  close_new_file(con, output, name);
}

}  // namespace kz
