// The analysis program's last-input memory, zarn.tmp: the remembered base name.
#pragma once
#include <string>

#include "Model/console.h"

namespace kz {

// The remembered base name from the first record of zarn.tmp (at most 200 characters,
// trailing blanks dropped); false, silently, when there is none to use: the file is
// missing, not a regular file (a FIFO is not waited for), unreadable, empty, or its
// first record is longer than the input files' record limit. `path` receives the file's
// full name.
bool read_zarn_tmp(Console& con, std::string& name, std::string& path);

// Rewrites zarn.tmp at `path` with one record, the base name without trailing blanks.
// A file that cannot be written whole keeps its previous content; open_new_file or
// close_new_file has reported why, and the run goes on.
void write_zarn_tmp(Console& con, const std::string& path, const std::string& base_name);

}  // namespace kz
