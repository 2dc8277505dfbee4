// The converter kadro: turns a CIF or ICSD .xref file into a .zarn structure file.
#include "Model/console_program.h"
#include "converter/kadro.h"

int main() { return kz::run_console_program([](kz::Console& con) { kz::kadro(con); }); }
