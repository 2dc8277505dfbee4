// The analysis program zarn: model crystals, distribution functions and geometry from a .zarn file.
#include "Model/console_program.h"
#include "analysis/zarn.h"

int main() { return kz::run_console_program([](kz::Console& con) { kz::zarn(con); }); }
