// The converter kadro: turns a CIF or ICSD .xref file into a .zarn structure file.
#include <iostream>

#include "Model/run_stop.h"
#include "converter/kadro.h"

int main() {
  return kz::run_program([] {
    kz::Console con{std::cin, std::cout};
    kz::kadro(con);
  });
}
