// Reading a CIF file: cell, space group, atom sites, displacement parameters, operators.
#include "converter/cif_reader.h"

#include <algorithm>
#include <string_view>

#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/list_read.h"
#include "Model/run_stop.h"
#include "Model/text_utils.h"
#include "converter/cif_fixup.h"
#include "converter/cif_numbers.h"
#include "converter/cif_records.h"

namespace kz {

namespace {

// One record and its words, as count_word finds them.
class Words {
 public:
  explicit Words(std::string_view record) : record_(record) {
    n_ = count_word(record_, starts_);
  }
  const std::string& record() const { return record_; }
  int count() const { return n_; }
  int start(int w) const { return starts_[static_cast<std::size_t>(w - 1)]; }
  // The field of word w: from its start to the column before the next word's start, so
  // the separators after the word belong to it (the last word's field ends at its last
  // character). A word that the record does not have gives an empty field.
  std::string field(int w) const {
    if (w < 1 || w > n_) return std::string();
    return cols(record_, start(w), start(w + 1) - 1);
  }
  char first_char() const { return n_ > 0 ? col(record_, start(1)) : ' '; }

 private:
  std::string record_;
  int n_ = 0;
  std::vector<int> starts_;
};

// Reads the real of column c of a row. A row that has no word c gives no value and no
// error: the entry keeps what it held.
void read_real_column(const Words& words, int c, float& value, CifReadResult& r) {
  if (c < 1 || c > words.count()) return;
  getrealfromstr(words.field(c), value, r.message, r.status);
}

void set_status(CifReadResult& r, int status, const std::string& message) {
  r.status = status;
  r.message = fixed(message, 80);
}

// Reads an integer with a status: false when no value could be read. A null item (an
// empty field between commas) reads nothing and is no error.
bool read_int_checked(const std::string& text, int& value) {
  const ReadStatus rs = read_int(text, value);
  return rs == ReadStatus::kOk || rs == ReadStatus::kNull;
}

// The element symbol and serial number of an atom label: the label text is the first
// 5 characters of the field. A digit in its second character makes a one-letter symbol.
bool split_label(const std::string& field, std::string& clab, std::string& element, int& serial) {
  clab = fixed(field, 5);
  const char second = clab[1];
  if (second >= '0' && second <= '9') {
    element = std::string(1, clab[0]) + " ";
    return read_int_checked(clab.substr(1, 4), serial);
  }
  element = clab.substr(0, 2);
  return read_int_checked(clab.substr(2, 3), serial);
}

// A loop: its block of records (1-based record numbers first..last) and its number.
struct Loop {
  int number = 0;  // 0: no loop
  int first = 0;
  int last = -1;
};

// The loop that holds a key record: the last "loop_" record before it starts its block.
Loop loop_of(int key, const std::vector<int>& loop_table) {
  Loop loop;
  if (key == 0) return loop;
  // loop_table ends with the end mark (record count + 1).
  const std::size_t nloops = loop_table.size() - 1;
  for (std::size_t k = 0; k < nloops; ++k) {
    if (loop_table[k] < key) loop.number = static_cast<int>(k) + 1;
  }
  if (loop.number == 0) return loop;
  loop.first = loop_table[static_cast<std::size_t>(loop.number - 1)] + 1;
  loop.last = loop_table[static_cast<std::size_t>(loop.number)] - 1;
  return loop;
}

// Column of each tag in a loop's block: the position of the (last) record holding it
// after the "loop_" record, counting every record of the block; 0 when absent.
std::vector<int> columns_of(const Loop& loop, const CifRecords& records,
                            const std::vector<std::string>& tags) {
  std::vector<int> column(tags.size(), 0);
  if (loop.first > loop.last) return column;
  records.for_each(static_cast<std::size_t>(loop.first), static_cast<std::size_t>(loop.last),
                   [&](std::size_t r, std::string_view record) {
                     for (std::size_t t = 0; t < tags.size(); ++t) {
                       if (nsubstring(record, tags[t]) > 0) {
                         column[t] = static_cast<int>(r) - loop.first + 1;
                       }
                     }
                     return true;
                   });
  return column;
}

// Calls row(words) for every data row of a loop's block: records of a text field
// (between records whose first word begins with ';'), records whose first word begins
// with '_' or '#' and blank records are not rows.
template <class Row>
void for_each_row(const Loop& loop, const CifRecords& records, Row row) {
  if (loop.first > loop.last) return;
  bool text_field = false;
  records.for_each(static_cast<std::size_t>(loop.first), static_cast<std::size_t>(loop.last),
                   [&](std::size_t, std::string_view record) {
                     const Words words(record);
                     const char first = words.first_char();
                     if (text_field) {
                       if (first == ';') text_field = false;
                       return true;
                     }
                     if (first == ';') {
                       text_field = true;
                       return true;
                     }
                     if (words.count() == 0 || first == '_' || first == '#') return true;
                     return row(words);
                   });
}

// One row of the anisotropic loop.
struct AnisoRow {
  std::string element = "  ";
  int serial = 0;
  float u[6] = {0, 0, 0, 0, 0, 0};
};

void summary(std::ostream& out, const ConverterRun& run, const CifReadResult& result,
             int aniso_rows) {
  write_free(out);
  pr_par(out, "a = ", run.cell.a);
  pr_par(out, "b = ", run.cell.b);
  pr_par(out, "c = ", run.cell.c);
  pr_par(out, "alpha = ", run.cell.alpha);
  pr_par(out, "beta = ", run.cell.beta);
  pr_par(out, "gamma = ", run.cell.gamma);
  pr_int(out, "iSG = ", run.sg_number);
  write_free(out, "Space group: ", fixed(run.sg_symbol, 20));
  pr_int(out, "Number of unique atoms in cell = ", static_cast<int>(run.unique_atoms.size()));
  write_free(out, "Atom       occup  x        y        z        Biso");
  for (const UniqueAtom& a : run.unique_atoms) {
    out << fmt_x(1) << fmt_a(a.element, 2) << fmt_i0(a.serial) << fmt_x(1)
        << fmt_i0(a.multiplicity) << fmt_x(1) << fmt_a(a.wyckoff, 4) << fmt_x(1)
        << fmt_f(a.occupancy, 5, 3);
    for (float v : {a.x, a.y, a.z, a.biso}) out << fmt_x(1) << fmt_f(v, 8, 5);
    out << "\n";
  }
  if (aniso_rows > 0) {
    write_free(out, "Atom  U11      U22      U33      U12      U13      U23");
    for (const UniqueAtom& a : run.unique_atoms) {
      out << fmt_x(1) << fmt_a(a.element, 2) << fmt_i0(a.serial) << fmt_x(1);
      for (float v : a.u) out << fmt_x(1) << fmt_f(v, 8, 5);
      out << "\n";
    }
  }
  if (!result.symops_found) {
    write_free(out, "Atom position operators not found in file");
  } else {
    write_free(out, "Atom position operators were found in file");
    pr_int(out, "Number of operators, nposop = ", result.nsymops);
  }
}

const char kAtomSiteKey[] = "_atom_site_label";
const char kSymopKey[] = "_symmetry_equiv_pos_as_xyz";
const char kAnisoKey[] = "_atom_site_aniso_label";

// The first nrec records of the file, each at its own length (a column past a record's
// end reads as a blank), carriage returns turned into blanks. False, with status 4, when
// the file holds fewer records than counted.
bool read_counted_records(std::ostream& out, const std::string& name, int nrec, int maxlen,
                          CifRecords& records, CifReadResult& result) {
  if (!read_records(out, name, records)) throw RunTimeError("cannot open file \"" + name + "\"");
  if (static_cast<int>(records.size()) < nrec) {
    // The record that cannot be read holds nothing yet: blanks.
    set_status(result, 4, "Error reading CIF file: " + std::string(static_cast<std::size_t>(std::max(maxlen, 0)), ' '));
    return false;
  }
  records.truncate(static_cast<std::size_t>(nrec));
  records.replace('\r', ' ');
  return true;
}

// Print level 2: each record shown as held at the longest record's length, in A70: a
// field shorter than 70 is right-justified, a longer one shows its first 70 characters,
// so no more than 70 characters of the padded record are ever needed.
void echo_records(std::ostream& out, const CifRecords& records, int maxlen) {
  const std::size_t shown = static_cast<std::size_t>(std::min(std::max(maxlen, 0), 70));
  records.for_each([&](std::size_t r, std::string_view record) {
    out << fmt_x(1) << fmt_i0(static_cast<int>(r)) << fmt_x(1)
        << fmt_a(fixed(std::string(record.substr(0, shown)), shown), 70) << "\n";
    return true;
  });
}

// The single values: the cell, the space-group number and symbol; a later record
// overwrites an earlier one. False, with status 5 or 6, when the number or the symbol
// cannot be read.
bool read_single_values(const CifRecords& records, ConverterRun& run,
                        CifReadResult& result) {
  const std::pair<const char*, float*> cell_tags[] = {
      {"_cell_length_a", &run.cell.a},     {"_cell_length_b", &run.cell.b},
      {"_cell_length_c", &run.cell.c},     {"_cell_angle_alpha", &run.cell.alpha},
      {"_cell_angle_beta", &run.cell.beta}, {"_cell_angle_gamma", &run.cell.gamma}};
  bool good = true;
  records.for_each([&](std::size_t, std::string_view text) {
    const std::string record(text);
    for (const auto& tag : cell_tags) {
      if (findrealinrec(record, tag.first, *tag.second)) return true;
    }
    if (nsubstring(record, "_symmetry_Int_Tables_number") > 0) {
      // The number follows the 27-character tag from column 28 on.
      if (!read_int_checked(cols(record, 28, std::max(28, static_cast<int>(record.size()))),
                            run.sg_number)) {
        set_status(result, 5, "Error reading space group number");
        good = false;
        return false;
      }
      return true;
    }
    if (nsubstring(record, "_symmetry_space_group_name_H-M") > 0) {
      bool quoted = false;
      for (char quote : {'\'', '"'}) {
        const std::size_t open = record.find(quote);
        if (open == std::string::npos) continue;
        const std::size_t close = record.find(quote, open + 1);
        if (close == std::string::npos) continue;
        run.sg_symbol = fixed(record.substr(open + 1, close - open - 1), 20);
        quoted = true;
        break;
      }
      if (!quoted) {
        set_status(result, 6, "Error reading space group name");
        good = false;
        return false;
      }
    }
    return true;
  });
  return good;
}

// Where the loops are: the record numbers of the "loop_" records, with the end mark
// (record count + 1) after the last, and the record of each key tag (0 when absent).
struct LoopKeys {
  std::vector<int> loop_table;
  int nloops = 0;
  int atom_key = 0, symop_key = 0, aniso_key = 0;
};

// Finds the "loop_" records and the key records. Where a key tag occurs more than once
// (several data blocks) the last one counts, as for the single values.
LoopKeys find_loops_and_keys(const CifRecords& records) {
  const int nrec = static_cast<int>(records.size());
  LoopKeys keys;
  records.for_each([&](std::size_t number, std::string_view record) {
    const int r = static_cast<int>(number);
    const Words words(record);
    if (words.count() == 0) return true;
    if (nsubstring(words.record(), "loop_") > 0) {
      keys.loop_table.push_back(r);
    } else {
      const std::string first = trim_right(words.field(1));
      if (first == kAtomSiteKey) keys.atom_key = r;
      if (first == kSymopKey) keys.symop_key = r;
      if (first == kAnisoKey) keys.aniso_key = r;
    }
    // The last record is examined only when the one before it is blank.
    return r < nrec - 1;
  });
  keys.nloops = static_cast<int>(keys.loop_table.size());
  keys.loop_table.push_back(nrec + 1);
  return keys;
}

void report_keys(std::ostream& out, const LoopKeys& keys) {
  pr_int(out, "readcif2: Number of loop records = ", keys.nloops);
  pr_int(out, "_atom_site_label record = ", keys.atom_key);
  pr_int(out, "_symmetry_equiv_pos_as_xyz record = ", keys.symop_key);
  if (keys.aniso_key == 0) {
    write_free(out, "readcif2: anisotropic thermal parameters are not given");
  } else {
    pr_int(out, "_atom_site_aniso_label record = ", keys.aniso_key);
  }
}

// The atom-site loop: one unique atom per row, into run.unique_atoms. More rows than
// `capacity` stop the run. A label, multiplicity or Wyckoff code that cannot be read
// sets status 7, 8 or 10 and ends the loop; an unreadable number leaves its value.
void read_atom_site_loop(std::ostream& out, const CifRecords& records,
                         const LoopKeys& keys, int print_level, int capacity, ConverterRun& run,
                         CifReadResult& result) {
  const Loop atom_loop = loop_of(keys.atom_key, keys.loop_table);
  if (print_level != 0) pr_int(out, "readcif2: cell contents are in loop number ", atom_loop.number);
  enum { kLabel, kMult, kWyckoff, kX, kY, kZ, kB, kOccup };
  const std::vector<int> col_atom = columns_of(
      atom_loop, records,
      {"_atom_site_label", "_atom_site_symmetry_multiplicity", "_atom_site_Wyckoff_symbol",
       "_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z",
       "_atom_site_B_iso_or_equiv", "_atom_site_occupancy"});
  for_each_row(atom_loop, records, [&](const Words& words) {
    if (static_cast<int>(run.unique_atoms.size()) >= capacity) {
      write_free(out, "** ERROR : more atom sites in the CIF file than the converter holds: ",
                 fmt_i0(capacity));
      throw ProgramStop{kExitError};
    }
    run.unique_atoms.emplace_back();
    UniqueAtom& atom = run.unique_atoms.back();
    if (col_atom[kLabel] > 0) {
      std::string clab;
      if (!split_label(words.field(col_atom[kLabel]), clab, atom.element, atom.serial)) {
        set_status(result, 7, "Error reading atom number");
        return false;
      }
    }
    if (col_atom[kMult] > 0 && !read_int_checked(words.field(col_atom[kMult]), atom.multiplicity)) {
      set_status(result, 8, "Error reading atom data");
      return false;
    }
    if (col_atom[kWyckoff] > 0) {
      const std::string text = fmt_i0(atom.multiplicity) + trim_right(words.field(col_atom[kWyckoff]));
      if (text.size() > 4) {
        set_status(result, 10, "Error with Wyckoff code ");
        return false;
      }
      atom.wyckoff = fixed(text, 4);
    }
    read_real_column(words, col_atom[kOccup], atom.occupancy, result);
    if (col_atom[kB] > 0) result.isofound = true;
    read_real_column(words, col_atom[kB], atom.biso, result);
    read_real_column(words, col_atom[kX], atom.x, result);
    read_real_column(words, col_atom[kY], atom.y, result);
    read_real_column(words, col_atom[kZ], atom.z, result);
    // An unreadable number leaves the value as it was; the message keeps its text.
    if (result.status == 3) result.status = 0;
    return true;
  });
  run.isofound = result.isofound;
}

// The anisotropic loop: its rows counted into `aniso_rows`, the first `capacity` kept,
// and each atom given the U values of the first row with its element and serial number.
// False, with status 9, when a label cannot be read; otherwise a row count that differs
// from the atoms' or an atom without a row gives a warning status (-2, -3, -1).
bool read_aniso_loop(std::ostream& out, const CifRecords& records,
                     const LoopKeys& keys, int print_level, int capacity, ConverterRun& run,
                     CifReadResult& result, int& aniso_rows) {
  const Loop aniso_loop = loop_of(keys.aniso_key, keys.loop_table);
  if (print_level != 0) {
    pr_int(out, "readcif2: anisotropic thermal factors are in loop number ", aniso_loop.number);
  }
  const std::vector<int> col_u = columns_of(
      aniso_loop, records,
      {"_atom_site_aniso_label", "_atom_site_aniso_U_11", "_atom_site_aniso_U_22",
       "_atom_site_aniso_U_33", "_atom_site_aniso_U_12", "_atom_site_aniso_U_13",
       "_atom_site_aniso_U_23"});
  std::vector<AnisoRow> rows;
  bool failed = false;
  for_each_row(aniso_loop, records, [&](const Words& words) {
    ++aniso_rows;
    // Rows beyond the atom table's capacity are counted, not stored.
    AnisoRow spare;
    AnisoRow& row = aniso_rows <= capacity ? rows.emplace_back() : spare;
    if (col_u[0] > 0) {
      std::string clab;
      if (!split_label(words.field(col_u[0]), clab, row.element, row.serial)) {
        set_status(result, 9, "Error reading atom number in thermal factor data");
        pr_int(out, "ic=", static_cast<unsigned char>(clab[1]));
        write_free(out, "clab(3:)=", clab.substr(2, 3));
        write_free(out, "clab=", clab);
        failed = true;
        return false;
      }
    }
    for (int k = 0; k < 6; ++k) {
      read_real_column(words, col_u[static_cast<std::size_t>(k + 1)], row.u[k], result);
    }
    return true;
  });
  if (failed) return false;
  const int nunique = static_cast<int>(run.unique_atoms.size());
  if (aniso_rows < nunique) set_status(result, -2, "Insufficient thermal factors for all atoms");
  if (aniso_rows > nunique) set_status(result, -3, "More thermal factors than atoms");
  int matched = 0;
  for (UniqueAtom& atom : run.unique_atoms) {
    for (const AnisoRow& row : rows) {
      if (row.element == atom.element && row.serial == atom.serial) {
        std::copy(row.u, row.u + 6, atom.u);
        ++matched;
        break;
      }
    }
  }
  pr_int(out, "readcif: Number of atoms for which thermal factors were found = ", matched);
  if (matched < nunique) {
    set_status(result, -1, "No thermal factors found for some atoms");
    write_free(out, "**WARNING** ", trim_right(result.message));
    write_free(out, "Missing thermal factors set to zero");
  }
  return true;
}

// The symmetry-operator loop: every row counted, the first kMaxSymops kept as three
// 5-character upper-case texts (blanks when the row has too few words).
void read_symop_loop(std::ostream& out, const CifRecords& records,
                     const LoopKeys& keys, int print_level, CifReadResult& result) {
  result.symops_found = true;
  const Loop symop_loop = loop_of(keys.symop_key, keys.loop_table);
  if (print_level != 0) {
    pr_int(out, "readcif2: atom position operators are in loop number ", symop_loop.number);
  }
  const int c = columns_of(symop_loop, records, {kSymopKey})[0];
  result.nsymops = 0;
  for_each_row(symop_loop, records, [&](const Words& words) {
    ++result.nsymops;
    std::array<std::string, 3> parts = {std::string(5, ' '), std::string(5, ' '),
                                        std::string(5, ' ')};
    if (words.count() < c + 2) {
      write_free(out, "Problem reading atom position operators");
    } else {
      const std::string& record = words.record();
      int p1 = words.start(c);
      if (col(record, p1) == '\'') ++p1;
      int p = words.start(c + 3);  // start of word c+3, or the end mark after word c+2
      if (col(record, p - 1) == '\'') --p;
      const int bounds[3][2] = {{p1, words.start(c + 1) - 2},
                                {words.start(c + 1), words.start(c + 2) - 2},
                                {words.start(c + 2), p - 1}};
      for (int k = 0; k < 3; ++k) {
        std::string part = fixed(cols(record, bounds[k][0], bounds[k][1]), 5);
        for (char& ch : part) conv_lower_to_upper(ch);
        parts[static_cast<std::size_t>(k)] = part;
      }
    }
    if (result.nsymops <= kMaxSymops) result.symops.push_back(parts);
    return true;
  });
}

}  // namespace

CifReadResult readcif2(Console& con, const std::string& name, int print_level, int nrec,
                       int maxlen, ConverterRun& run, int capacity) {
  std::ostream& out = con.out;
  CifReadResult result;
  run.unique_atoms.clear();
  run.isofound = false;
  run.anisofound = false;

  CifRecords records;
  if (!read_counted_records(out, name, std::max(nrec, 0), maxlen, records, result)) return result;
  if (print_level == 2) echo_records(out, records, maxlen);
  if (!read_single_values(records, run, result)) return result;

  const LoopKeys keys = find_loops_and_keys(records);
  result.anisofound = keys.aniso_key != 0;
  run.anisofound = result.anisofound;
  if (print_level != 0) report_keys(out, keys);

  read_atom_site_loop(out, records, keys, print_level, capacity, run, result);
  if (result.status > 0) return result;
  int aniso_rows = 0;
  if (keys.aniso_key != 0 &&
      !read_aniso_loop(out, records, keys, print_level, capacity, run, result, aniso_rows))
    return result;
  if (keys.symop_key != 0) read_symop_loop(out, records, keys, print_level, result);

  if (print_level != 0) summary(out, run, result, aniso_rows);
  return result;
}

CifReadResult readcif(Console& con, const std::string& file_name, int print_level,
                      ConverterRun& run, int capacity) {
  const std::string name = file_name;
  int nlen = static_cast<int>(name.size());
  modpcfile(con, name, nlen, print_level);
  int nrec = 0;
  int maxlen = 0;
  inqfilerec(con.out, name, print_level, nrec, maxlen);
  return readcif2(con, name.substr(0, static_cast<std::size_t>(std::max(nlen, 0))), print_level,
                  nrec, maxlen, run, capacity);
}

}  // namespace kz
