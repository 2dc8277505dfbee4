// The stages before the CIF parser: the line-feed fix-up and the record inquiry.
#include "converter/cif_fixup.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/output_file.h"
#include "Model/run_stop.h"
#include "Model/text_utils.h"
#include "Model/unit_numbers.h"
#include "converter/cif_records.h"

namespace kz {

namespace {

// Records longer than this many characters draw the inquiry's warning (the size of the
// record buffer that the inquiry was first written with).
constexpr int kLongRecord = 200000;

CifRecords records_or_fail(std::ostream& out, const std::string& name) {
  CifRecords records;
  if (!read_records(out, name, records)) throw RunTimeError("cannot open file \"" + name + "\"");
  return records;
}

// The record count and the longest record's length, the records not kept.
void measure_or_fail(std::ostream& out, const std::string& name, int& nrec, int& maxlen) {
  std::size_t count = 0;
  std::size_t longest = 0;
  if (!measure_records(out, name, count, longest)) {
    throw RunTimeError("cannot open file \"" + name + "\"");
  }
  nrec = static_cast<int>(count);
  maxlen = static_cast<int>(longest);
}

}  // namespace

void modpcfile(Console& con, const std::string& name, int& nlen, int print_level) {
  int nrec = 0;
  int maxlen = 0;
  measure_or_fail(con.out, name, nrec, maxlen);
  if (print_level != 0) pr_int(con.out, "modpcfile: Maximum record length of file = ", maxlen);
  pr_int(con.out, "modpcfile: Number of records in input file = ", nrec);

  const std::size_t semicolon = name.find(';');
  if (semicolon == std::string::npos) {
    modpcfile2(con, name, maxlen, print_level, nrec);
    return;
  }
  nlen = static_cast<int>(semicolon);
  const std::string used = name.substr(0, semicolon);
  // The cut name was never checked by the main program: a missing file stops here with
  // the file check's failure line, not with a failed open. A file that is there is
  // checked without a console line.
  std::string checked = used;
  std::string full;
  if (check_file(con, checked, full, 2, 0) != 1) check_file(con, checked, full, 0, 1);
  // The measures above are those of the whole name's file. The fix-up rewrites the cut
  // name's file, so it takes that file's own measures: with another file's count and
  // length the rewrite would drop its later records and cut its longer ones.
  measure_or_fail(con.out, used, nrec, maxlen);
  modpcfile2(con, used, maxlen, print_level, nrec);
}

void modpcfile2(Console& con, const std::string& name, int maxlen, int print_level, int nrec) {
  CifRecords records = records_or_fail(con.out, name);
  if (static_cast<int>(records.size()) < nrec) {
    throw RunTimeError("end of file while reading \"" + name + "\"");
  }
  records.truncate(static_cast<std::size_t>(std::max(nrec, 0)));
  fix_up_records(con, name, records, maxlen, print_level);
}

void fix_up_records(Console& con, const std::string& name, const CifRecords& records,
                    int maxlen, int print_level) {
  // Each record is seen through a buffer of maxlen characters: longer ones are cut,
  // shorter ones are blank filled (the fill is not stored; see the parts below).
  const std::size_t buffer = static_cast<std::size_t>(std::max(maxlen, 0));

  int largest = 0;
  int total = 0;
  records.for_each([&](std::size_t, std::string_view r) {
    r = r.substr(0, buffer);
    const int parts = 1 + static_cast<int>(std::count(r.begin(), r.end(), '\n'));
    largest = std::max(largest, parts);
    total += parts;
    return true;
  });
  if (buffer == 0 || largest < 2) {
    if (print_level != 0) write_free(con.out, "modpcfile2: No modification required");
    return;
  }

  if (print_level != 0) {
    pr_int(con.out, "modpcfile2: Number of records in output file = ", total);
    write_free(con.out, "modpcfile2: File is of PC type");
    con.out << " modpcfile2: Creating file "
            << name.substr(0, static_cast<std::size_t>(len_string(name))) << "\n";
  }
  // Creating the new file reports that a file of this name is there to be replaced and,
  // once the new one is in place, its full name.
  std::string full;
  if (print_level != 0) {
    std::string checked = name;
    check_file(con, checked, full, 3, print_level);
  }

  std::string content;
  std::ostringstream echo;
  records.for_each([&](std::size_t, std::string_view whole) {
    const std::string r(whole.substr(0, buffer));
    std::size_t start = 0;
    while (true) {
      const std::size_t lf = r.find('\n', start);
      const bool last = lf == std::string::npos;
      const std::string collected = r.substr(start, last ? std::string::npos : lf - start);
      // The record's last part runs on over the buffer's blank fill.
      const std::size_t fill = last ? buffer - r.size() : 0;
      if (collected.size() + fill > 0) {
        content += collected.substr(0, static_cast<std::size_t>(len_string(collected)));
        if (print_level >= 2) write_free(echo, collected + std::string(fill, ' '));
      } else if (print_level >= 1) {
        write_free(echo);
      }
      content += '\n';
      if (last) break;
      start = lf + 1;
    }
    return true;
  });

  // The file is replaced whole or not at all: the new records go to a staging file
  // that takes the file's place only once they are all on the disk. A file this user may
  // not write is refused as open_new_file refuses it (unit, no record length, il 0, ia
  // 0, iout the print level: the rewrite's own request).
  OutputFile file;
  const int refused = file.replace(name);
  if (refused != 0) report_open_failure(con, name, refused, kUnitCif, 0, 0, 0, print_level);
  file.stream() << content;
  if (refused != 0 || !close_new_file(con, file, name)) {
    write_free(con.out, "**         the file is left unchanged");
    throw ProgramStop{kExitError};
  }
  if (print_level != 0) write_free(con.out, "New file: ", trim_right(full));
  con.out << echo.str();
}

void inqfilerec(std::ostream& out, const std::string& name, int print_level, int& nrec,
                int& maxlen) {
  measure_or_fail(out, name, nrec, maxlen);
  if (print_level != 0) {
    pr_int(out, "inqfilerec: Number of records in file = ", nrec);
    pr_int(out, "inqfilerec: Maximum record length = ", maxlen);
    if (maxlen >= kLongRecord) write_free(out, "**WARNING** Excessively long record(s) encountered");
  }
}

}  // namespace kz
