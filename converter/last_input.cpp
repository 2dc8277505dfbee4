// The converter's last-input memory, kadro.tmp: reading it back at start-up and rewriting it.
#include "converter/last_input.h"

#include <vector>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/list_read.h"
#include "Model/record_read.h"
#include "Model/regular_input.h"
#include "Model/text_utils.h"
#include "Model/unit_numbers.h"

namespace kz {
namespace {

constexpr std::size_t kRecordLength = 80;  // only this much of the record is read back
constexpr std::size_t kBaseNameLength = 80;

bool read_ok(ReadStatus s) { return s == ReadStatus::kOk || s == ReadStatus::kNull; }

// The base name taken from word w: from its start to the column before the next word
// begins (or to the end of the last word).
void take_name(const std::string& text, const std::vector<int>& starts, int w,
               ConverterRun& run) {
  const int first = starts[w - 1];
  const int last = starts[w] - 1;
  run.base_name = fixed(cols(text, first, last), kBaseNameLength);
  run.base_len = last - first + 1;
}

bool parse_fields(const std::string& text, ConverterRun& run) {
  std::vector<int> starts;
  const int nwords = count_word(text, starts);
  int option = run.file_option;
  if (!read_ok(read_int(text, option))) return false;
  if (option == 1) {
    if (nwords < 2) return false;
    run.file_option = 1;
    take_name(text, starts, 2, run);
    return true;
  }
  if (option != 2 || nwords < 3) return false;
  int cif_option = run.cif_option;
  if (!read_ok(read_int(text.substr(starts[1] - 1), cif_option))) return false;
  if (cif_option == 1) {
    int code = run.collection_code;
    if (!read_ok(read_int(text.substr(starts[2] - 1), code))) return false;
    run.collection_code = code;
  } else if (cif_option == 2) {
    take_name(text, starts, 3, run);
  } else {
    return false;
  }
  run.file_option = 2;
  run.cif_option = cif_option;
  return true;
}

}  // namespace

bool parse_last_input(const std::string& record, ConverterRun& run) {
  const std::string text = fixed(record, kRecordLength);
  ConverterRun trial = run;
  if (parse_fields(text, trial)) {
    run = trial;
    run.defaults_known = true;
    return true;
  }
  run.file_option = 2;
  run.cif_option = 1;
  run.collection_code = 0;
  run.base_name = "test";
  run.base_len = 4;
  run.defaults_known = false;
  return false;
}

void read_last_input(Console& con, ConverterRun& run) {
  std::string name = run.last_input_name;
  const int status = check_file(con, name, name, 2, 0);
  run.last_input_name = name;
  std::string record;
  bool have_record = false;
  if (status == 1) {
    // Only defaults come from here: a file that is not a regular one (a FIFO is not
    // waited for) or whose first record is too long counts as none. A record ended by
    // CR LF (a file edited elsewhere) keeps no CR in the base name.
    RegularFileInput file(name);
    std::size_t length = 0;
    have_record = read_record(file, record, length, kRecordLength, kMaxFileRecordLength,
                              LineEnd::kDropCr) == RecordStatus::kRead;
  }
  if (!have_record) record.clear();
  // An empty record is no valid form either, so one call covers every fault.
  parse_last_input(record, run);
}

std::string last_input_record(const ConverterRun& run) {
  if (run.file_option == 1) return "1 " + fixed(run.base_name, kBaseNameLength);
  if (run.cif_option == 1) return "2 1 " + fmt_i(run.collection_code, 12);
  return "2 2 " + fixed(run.base_name, kBaseNameLength);
}

void write_last_input(Console& con, const ConverterRun& run) {
  OutputFile file;
  if (open_new_file(con, run.last_input_name, file, kUnitLastInput, 0, 0, 0, 0) != 0) return;
  file.stream() << last_input_record(run) << "\n";
  close_new_file(con, file, run.last_input_name);
}

}  // namespace kz
