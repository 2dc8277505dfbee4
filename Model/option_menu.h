// A menu of two numbered options, asked until one of them is chosen.
#pragma once
#include <string>
#include <vector>

#include "Model/console.h"

namespace kz {

// Writes `lines` (the heading and the option lines) as free-format records, then asks
// " Give option (preset) > " with get_intd, the value set to `preset` each time; repeats
// until 1 or 2 is given and returns it.
int ask_option_menu(Console& con, const std::vector<std::string>& lines, int preset);

}  // namespace kz
