// The analysis program zarn: model crystals, distribution functions and geometry from a .zarn file.
#include <csignal>
#include <iostream>

#include "Model/run_stop.h"
#include "analysis/zarn.h"

int main() {
  // Past a file-size limit the system would end the process with SIGXFSZ in the middle
  // of an output file; ignored, the write fails with EFBIG like a full disk, the file's
  // writer says so and the run goes on.
  std::signal(SIGXFSZ, SIG_IGN);
  kz::Console con{std::cin, std::cout};
  return kz::run_program(con, [&] { kz::zarn(con); });
}
