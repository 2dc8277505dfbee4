// Console prompts for integers, texts and reals, with shown defaults or kept values.
#pragma once
#include <string>

#include "Model/console.h"

namespace kz {

// " Give name (value) > " with show flag 1, else " Give name > "; asks again until an
// integer is typed (or an empty reply with show flag 1 keeps the value).
void get_intd(Console& con, int& value, const std::string& name, int show);
// " Give name > "; an empty reply keeps the value with keep flag 1.
void get_int(Console& con, int& value, const std::string& name, int keep);
// A text reply; `text` keeps its own length (cut or padded); `length` is the reply's
// full length, or the kept text's length without trailing blanks.
void get_stringd(Console& con, std::string& text, const std::string& name, int& length,
                 int show);
// A real, read unchecked: a reply that is not a real ends the run (RunTimeError).
// The converter's form: an empty reply keeps the value with keep flag 1.
void get_param2(Console& con, float& value, const std::string& name, int keep);
// The analysis program's form: an empty reply always asks again.
void get_param2(Console& con, float& value, const std::string& name);

}  // namespace kz
