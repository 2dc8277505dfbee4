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
void get_intd(Console&, int&, const std::string&, int) { pending("get_intd"); }
void get_int(Console&, int&, const std::string&, int) { pending("get_int"); }
void get_stringd(Console&, std::string&, const std::string&, int&, int) { pending("get_stringd"); }
void get_param2(Console&, float&, const std::string&, int) { pending("get_param2"); }
void get_param2(Console&, float&, const std::string&) { pending("get_param2"); }
// -- labelled_print / file_utils / text_utils

}  // namespace kz
