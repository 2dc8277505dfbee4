// One atom line of an .xref file, in the database's own layout or the MDF layout.
#include <cctype>

#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/list_read.h"
#include "converter/xref_reader.h"
#include "converter/xref_record.h"

namespace kz {
namespace {

// The atom line's words: element and serial, (charge), site, occupancy, x, y, z.
constexpr int kAtomLineWords = 7;

bool read_ok(ReadStatus s) { return s == ReadStatus::kOk || s == ReadStatus::kNull; }

// A coordinate word: its field without trailing blanks, cut before the first "(".
bool read_coordinate(const std::string& field, float& value) {
  std::string text = trim_right(field);
  const std::size_t bracket = text.find('(');
  if (bracket != std::string::npos) text.erase(bracket);
  return read_ok(read_real(text, value));
}

// " Atom is : " line of the occupancy messages (the MDF layout has no serial number).
void occupancy_line(std::ostream& out, const XrefAtomLine& atom, int ndeco, bool with_serial) {
  std::string line = " Atom is : " + trim_right(atom.element);
  if (with_serial) line += fmt_i(atom.serial, 2);
  line += fmt_x(1) + fmt_a(atom.site, 4) + " with occupancy " +
          fmt_f(atom.occupancy, ndeco + 2, ndeco);
  out << line << '\n';
}

}  // namespace

bool get_atom_new(std::istream& file, const std::string& file_name, std::ostream& out,
                  XrefAtomLine& atom,
                  int& weighting_mode) {
  atom = XrefAtomLine{};
  std::string record(kXrefRecordLength, ' ');
  if (!read_xref_record(file, out, file_name, record)) return false;
  const XrefWords words = split_xref_words(record);
  // A blank line, a heading or any line short of the seven words is not an atom.
  if (words.count < kAtomLineWords) return false;

  // Element and serial number from word 1 (Fe12: Fe and 12; O2: O and 2).
  const std::string field1 = word_field(record, words, 1);
  const int start1 = words.starts[0];
  std::string serial_text;
  if (std::isdigit(static_cast<unsigned char>(col(record, start1 + 1)))) {
    atom.element = std::string(1, col(record, start1)) + " ";
    serial_text = field1.substr(1);
  } else {
    atom.element = cols(record, start1, start1 + 1);
    serial_text = field1.size() > 2 ? field1.substr(2) : "";
  }
  const bool icsd_layout = read_ok(read_int(serial_text, atom.serial));

  if (icsd_layout) {
    const int start3 = words.starts[2];
    atom.site = cols(record, start3, start3 + 3);
    const std::string field4 = word_field(record, words, 4);
    if (field4[0] != '-') {
      write_free(out, "ICSD: An atom with partial occupancy may have been found.");
      if (!read_ok(read_real(field4, atom.occupancy))) return false;
      const int ndeco = ndig(out, atom.occupancy);
      pr_par(out, "foccup = ", atom.occupancy);
      pr_int(out, "ndeco = ", ndeco);
      occupancy_line(out, atom, ndeco, true);
      weighting_mode = 1;
    }
  } else {
    // The MDF layout: fixed columns for the site and the occupancy; no serial number.
    atom.serial = 0;
    atom.site = cols(record, 11, 13) + " ";
    if (!read_ok(read_real(cols(record, 21, kXrefRecordLength), atom.occupancy))) return false;
    if (atom.occupancy != 1.0f) {
      write_free(out, "MDF: An atom with partial occupancy may have been found.");
      const int ndeco = ndig(out, atom.occupancy);
      occupancy_line(out, atom, ndeco, false);
      weighting_mode = 1;
    }
  }

  if (!read_coordinate(word_field(record, words, 5), atom.x)) return false;
  if (!read_coordinate(word_field(record, words, 6), atom.y)) return false;
  if (!read_coordinate(word_field(record, words, 7), atom.z)) return false;

  // Multiplicity from the site text (4a); where that does not read (8c), the site is
  // taken from columns 10 to 12, whose first two columns hold the multiplicity.
  if (!read_ok(read_int(cols(atom.site, 1, 3), atom.multiplicity))) {
    atom.site = cols(record, 10, 12) + " ";
    if (!read_ok(read_int(cols(atom.site, 1, 2), atom.multiplicity))) return false;
  }
  return true;
}

}  // namespace kz
