// The analysis program's real prompt with a shown default, and a labelled real on any stream.
#pragma once
#include <ostream>
#include <string>

#include "Model/console.h"

namespace kz {

// " Give name (value as G14.7) > " with show flag 1, else " Give name > "; the name at
// its full length. Asks again until a real is typed; an empty reply keeps the value
// with show flag 1. Letters, blanks only or a number beyond column 80: asked again.
void get_paramd(Console& con, float& value, const std::string& name, int show);

// One record " " + text (at its full length) + value as G14.7 on `out` (the console or
// an open output file).
void pr_par_unit(std::ostream& out, const std::string& text, float value);

}  // namespace kz
