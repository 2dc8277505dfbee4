// The analysis program zarn: model crystals, distribution functions and geometry from a .zarn file.
#include <iostream>

#include "Model/run_stop.h"
#include "analysis/zarn.h"

int main() {
  return kz::run_program([] {
    kz::Console con{std::cin, std::cout};
    kz::zarn(con);
  });
}
