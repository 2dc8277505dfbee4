// Reading an ICSD .xref file: the name, the header walk to cell and group, the atoms.
#include "converter/xref_reader.h"

#include <algorithm>
#include <fstream>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/list_read.h"
#include "Model/prompts.h"
#include "Model/run_stop.h"
#include "converter/expansion.h"
#include "converter/multiplicity_warning.h"
#include "converter/xref_record.h"

namespace kz {
namespace {

// Length of the base name and of the file name built from it.
constexpr int kBaseNameLength = 80;

// The header records that are passed over between the landmarks of the walk.
constexpr int kSkipAfterEntry = 6;
constexpr int kSkipAfterAngles = 3;
constexpr int kSkipAfterGroup = 14;

// The open file and the two record buffers shown when a read fails: the walk's own
// last record and the last record passed over by skip().
struct XrefHeader {
  std::istream& file;
  const std::string& file_name;
  std::ostream& out;
  std::string record = std::string(kXrefRecordLength, ' ');
  std::string skipped = std::string(kXrefRecordLength, ' ');
};

// The two error blocks: a heading, then the 80-character record that was read last.
[[noreturn]] void error_block(std::ostream& out, const char* heading, const std::string& buffer) {
  write_free(out, heading);
  write_free(out, "Last string read:");
  write_free(out, fixed(buffer, kXrefRecordLength));
  throw ProgramStop{kExitError};
}

[[noreturn]] void reading_error(std::ostream& out, const std::string& buffer) {
  error_block(out, "An error occurred whilst reading the data file", buffer);
}

[[noreturn]] void extracting_error(std::ostream& out, const std::string& buffer) {
  error_block(out, "An error occurred whilst extracting data from the file", buffer);
}

void next_record(XrefHeader& h) {
  if (!read_xref_record(h.file, h.out, h.file_name, h.record)) reading_error(h.out, h.record);
}

void skip(XrefHeader& h, int n) {
  for (int i = 0; i < n; ++i) {
    if (!read_xref_record(h.file, h.out, h.file_name, h.skipped)) reading_error(h.out, h.skipped);
  }
}

// A record whose first word begins with `keyword`: its words 2, 3 and 4 as three reals.
void read_three_values(XrefHeader& h, const std::string& keyword, float& v1, float& v2,
                       float& v3) {
  next_record(h);
  const XrefWords words = split_xref_words(h.record);
  if (words.count == 0) reading_error(h.out, h.record);
  const int start = words.starts[0];
  if (cols(h.record, start, start + static_cast<int>(keyword.size()) - 1) != keyword) {
    reading_error(h.out, h.record);
  }
  read_no_bracket(word_field(h.record, words, 2), v1);
  read_no_bracket(word_field(h.record, words, 3), v2);
  read_no_bracket(word_field(h.record, words, 4), v3);
}

// Walks the header to the cell and the space group and reports them on the console.
void read_header(XrefHeader& h, ConverterRun& run) {
  for (;;) {
    next_record(h);
    const std::string tag = cols(h.record, 2, 6);
    if (tag == "Entry" || tag == "ENTRY") break;
  }
  skip(h, kSkipAfterEntry);
  read_three_values(h, "Dimensions", run.cell.a, run.cell.b, run.cell.c);
  read_three_values(h, "Angles", run.cell.alpha, run.cell.beta, run.cell.gamma);
  skip(h, kSkipAfterAngles);
  next_record(h);
  run.sg_symbol = cols(h.record, 18, 37);
  next_record(h);
  const ReadStatus s = read_int(cols(h.record, 18, kXrefRecordLength), run.sg_number);
  if (s == ReadStatus::kEnd || s == ReadStatus::kError) {
    run.error_flag = true;
    extracting_error(h.out, h.record);
  }
  skip(h, kSkipAfterGroup);

  std::ostream& out = h.out;
  const Cell& c = run.cell;
  out << " Lattice parameters :" << fmt_x(1) << fmt_g(c.a, 14, 7) << fmt_x(1)
      << fmt_g(c.b, 14, 7) << fmt_x(1) << fmt_g(c.c, 14, 7) << '\n';
  out << " Angles :" << fmt_x(1) << fmt_g(c.alpha, 14, 7) << fmt_x(1)
      << fmt_g(c.beta, 14, 7) << fmt_x(1) << fmt_g(c.gamma, 14, 7) << '\n';
  out << " Space Group: " << fmt_a(run.sg_symbol, 20) << fmt_i(run.sg_number, 4) << '\n';
  pr_int(out, "Space group number = ", run.sg_number);
}

}  // namespace

void read_no_bracket(const std::string& text, float& value) {
  std::string t = trim_right(text);
  const std::size_t bracket = t.find_first_of("()");
  if (bracket != std::string::npos) t.erase(bracket);
  read_real_or_fail(t, value);
}

void read_xref(Console& con, ConverterRun& run, const SgSettingTable& table) {
  // The name, without its extension; the remembered one is offered when known.
  std::string name = fixed(run.base_name, kBaseNameLength);
  int length = 0;
  do {
    get_stringd(con, name, "name only of .XREF file", length, run.defaults_known ? 1 : 0);
  } while (length == 0);
  run.base_name = name;
  // A reply longer than the base name's 80 characters keeps the 80 that were stored.
  run.base_len = std::min(length, kBaseNameLength);

  std::string file_name = name.substr(0, run.base_len) + ".xref";
  check_file(con, file_name, file_name, 0, 1);
  std::ifstream file(file_name);
  if (!file.is_open()) throw RunTimeError("cannot open the file " + trim_right(file_name));

  XrefHeader header{file, file_name, con.out};
  read_header(header, run);

  // The file stays open while the setting and the tolerance are settled.
  getset(con, table, run.sg_number, run.setting, run.error_flag);
  gettol(con, run.dup_tolerance);

  run.full_multiplicity = false;
  run.unique_atoms.clear();
  run.atom_list.clear();
  run.first_atom_done = 0;
  XrefAtomLine line;
  while (get_atom_new(file, file_name, con.out, line, run.weighting_mode)) {
    run.nd = std::max({run.nd, ndig(con.out, line.x), ndig(con.out, line.y),
                       ndig(con.out, line.z)});
    UniqueAtom atom;
    atom.x = line.x;
    atom.y = line.y;
    atom.z = line.z;
    atom.element = line.element;
    atom.occupancy = line.occupancy;
    atom.wyckoff = line.site;
    atom.multiplicity = line.multiplicity;
    run.unique_atoms.push_back(atom);

    float x = line.x, y = line.y, z = line.z;
    reg(x, y, z);
    const int npos = do_atom(con.out, run, x, y, z, line.site, line.element, line.occupancy,
                             line.serial);
    if (npos != line.multiplicity) {
      multiplicity_warning(con.out, run.error_flag, line.multiplicity, npos, line.element,
                           line.serial, line.site, x, y, z, run.nd);
    }
  }
  file.close();
}

}  // namespace kz
