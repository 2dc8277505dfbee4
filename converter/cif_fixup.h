// The stages before the CIF parser: the line-feed fix-up and the record inquiry.
#pragma once
#include <ostream>
#include <string>

#include "Model/console.h"
#include "converter/cif_records.h"

namespace kz {

// Measures the file `name` (its longest record and its record count, the count printed
// even at print level 0), applies the ';' rule (a name holding ';' is used from here on
// only up to the character before its first ';': `nlen` becomes that length, and a file
// of that name that does not exist stops the run) and hands the file to modpcfile2.
void modpcfile(Console& con, const std::string& name, int& nlen, int print_level);

// Reads the first `nrec` records of the file `name` and hands them to fix_up_records.
// Records end at line feeds, so a file's own records never call for a rewrite: the
// console shows "No modification required" and the file is not written.
void modpcfile2(Console& con, const std::string& name, int maxlen, int print_level, int nrec);

// The fix-up proper, on records as given: when a record holds two or more parts
// separated by line feeds, the file `name` is rewritten with one new record per part
// (line-feed ends), each at its length without trailing blanks, TABs and NULs. Each
// record is taken as a buffer of `maxlen` characters (cut when longer, blank filled when
// shorter). Records that need no change leave the file unwritten. A rewrite that cannot be
// completed, or of a file that this user may not open for writing, reports why, leaves the
// file as it was and stops the run (status 1).
void fix_up_records(Console& con, const std::string& name, const CifRecords& records,
                    int maxlen, int print_level);

// Counts the records of the file `name` and finds the length of its longest record.
void inqfilerec(std::ostream& out, const std::string& name, int print_level, int& nrec,
                int& maxlen);

}  // namespace kz
