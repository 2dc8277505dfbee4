// Placeholders for library routines that are still being built.
#include "Model/file_utils.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/list_read.h"
#include "Model/prompts.h"
#include "Model/run_stop.h"
#include "Model/text_utils.h"

namespace kz {
namespace {
[[noreturn]] void pending(const char* what) {
  throw RunTimeError(std::string(what) + " is not built yet");
}
}  // namespace

// (each helper deletes its own placeholders here when its file lands)
// -- list_read / prompts
// -- labelled_print / file_utils / text_utils

}  // namespace kz
