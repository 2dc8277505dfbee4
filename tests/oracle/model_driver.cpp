// Test driver for the model oracle: reads the structure file named on the command line,
// prints the cell summary and builds the model (replies from standard input), then writes
// "MODEL n" and one line per model atom: its type and Cartesian position.
#include <cstdio>
#include <iostream>

#include "Model/run_stop.h"
#include "analysis/crystal/cell_summary.h"
#include "analysis/crystal/model_builder.h"
#include "analysis/zarn.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: model_driver STRUCTURE_FILE\n";
    return 1;
  }
  kz::Console con{std::cin, std::cout};
  return kz::run_program(con, [&] {
    const kz::StructureFile file = kz::read_structure_file_named(con, argv[1]);
    const kz::DerivedCell cell = kz::cell_summary(con, file);
    const kz::ModelAtoms model = kz::build_model(con, file, cell);
    std::cout << "MODEL " << model.count() << "\n";
    // Nine significant digits give every float back exactly.
    for (int k = 0; k < model.count(); ++k) {
      const kz::Vec3& p = model.pos[static_cast<std::size_t>(k)];
      std::printf("%d %.9g %.9g %.9g\n", model.type[static_cast<std::size_t>(k)], p[0], p[1],
                  p[2]);
    }
    std::fflush(stdout);
  });
}
