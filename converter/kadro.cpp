// The converter's main program: the whole dialogue of one run.
#include "converter/kadro.h"

#include "Model/free_format.h"
#include "Model/run_stop.h"

namespace kz {

void kadro(Console& con) {
  write_free(con.out, "kadro: not built yet");
  throw ProgramStop{kExitError};
}

}  // namespace kz
