// A menu of two numbered options, asked until one of them is chosen.
#include "Model/option_menu.h"

#include "Model/free_format.h"
#include "Model/prompts.h"

namespace kz {

int ask_option_menu(Console& con, const std::vector<std::string>& lines, int preset) {
  int option = preset;
  do {
    for (const std::string& line : lines) write_free(con.out, line);
    option = preset;
    get_intd(con, option, "option", 1);
  } while (option != 1 && option != 2);
  return option;
}

}  // namespace kz
