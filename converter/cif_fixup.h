// The stages before the CIF parser: the line-feed fix-up and the record inquiry.
#pragma once
#include <ostream>
#include <string>

#include "Model/console.h"

namespace kz {

// Measures the file `name` (its longest record and its record count, the count printed
// even at print level 0), applies the ';' rule (a name holding ';' is used from here on
// only up to the character before its first ';': `nlen` becomes that length, and a file
// of that name that does not exist stops the run) and hands the file to modpcfile2.
void modpcfile(Console& con, const std::string& name, int& nlen, int print_level);

// Rewrites the file `name` in place when a record holds two or more parts separated by
// line feeds: one new record per part, each at its length without trailing blanks, TABs
// and NULs. `maxlen` and `nrec` are the file's measures (its longest record and its
// record count); each record is taken as a buffer of `maxlen` characters (blank filled). A file that needs no change is not
// written. A rewrite that cannot be completed leaves the file as it was and stops the run.
void modpcfile2(Console& con, const std::string& name, int maxlen, int print_level, int nrec);

// Counts the records of the file `name` and finds the length of its longest record.
void inqfilerec(std::ostream& out, const std::string& name, int print_level, int& nrec,
                int& maxlen);

}  // namespace kz
