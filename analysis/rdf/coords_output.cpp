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

void write_coords(Console& con, ZarnRun& run) {
  if (run.weighting_mode != 0) write_free(con.out, "NB: Weighting will be lost");
  const std::string name = run.names.base_name + ".coords";
  write_free(con.out, "Writing coords to file ", trim_right(name));
  OutputFile output;
  if (open_new_file(con, name, output, kUnitCoords, 0, static_cast<int>(run.names.base_name.size()),
                    0, 1) != 0)
    return;
  std::ostream& file = output.stream();
  write_free(file, "Coords file calculated by program ZARN");
  write_free(file, "Input file: ", trim_right(run.names.full_name));
  write_free(file, "Title: ", trim_right(run.title));
  const int count = run.model.count();
  const int width = len_int(count);
  for (int k = 1; k <= count; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const Vec3& r = run.model.pos[i];
    file << " " << fmt_i(k, width) << fmt_x(2) << fmt_i(run.model.type[i], 2);
    for (int c = 0; c < 3; ++c) file << fmt_x(3) << fmt_f(r[c], 14, 7);
    file << "\n";
  }
  close_new_file(con, output, name);
}

}  // namespace kz
