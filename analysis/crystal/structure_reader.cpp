// Reading the .zarn structure file into what the file says.
#include "analysis/crystal/structure_reader.h"

#include <algorithm>
#include <istream>
#include <string>
#include <vector>

#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/list_read.h"
#include "Model/record_read.h"
#include "Model/run_stop.h"
#include "Model/text_utils.h"
#include "analysis/capacities.h"
#include "analysis/crystal/element_table.h"

namespace kz {
namespace {

constexpr std::size_t kTitleField = 70;    // the title is read (A70)
constexpr std::size_t kRecordField = 200;  // counts, type and atom records: 200 characters
// The reader's word table holds the starts of 79 words and the end marker: words
// beyond the 79th are not looked at.
constexpr int kMaxWords = 79;
const std::string kTypeRecordHead = " atomic coords... (types:";  // 25 characters

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The structure file's records in order. The end of the file, where a record is still
// needed, ends the run (a run-time error); a record beyond the input files' limit stops
// it with its message on the console (read_file_record).
class StructureRecords {
 public:
  StructureRecords(std::istream& file, std::ostream& out, const std::string& name)
      : out_(out), name_(name), file_(file) {}

  // The next record without its line end (a DOS line end too), cut to its first `keep`
  // characters.
  std::string next(std::size_t keep) {
    std::string line;
    if (!read_file_record(file_, out_, name_, line, keep))
      throw RunTimeError("end of file while reading " + name_);
    return line;
  }

  // One free-format read of n reals, starting at the next record: a record that holds
  // too few values lets the read go on with the records after it. A null item leaves
  // its value unchanged. The rest of the last record used is passed over. Each record
  // is read whole, as a free-format read takes its values from anywhere in it.
  void read_reals(float* values, int n) {
    std::string record = next(kMaxFileRecordLength);
    ListReader reader(record);
    for (int k = 0; k < n;) {
      const ReadStatus st = reader.next_real(values[k]);
      if (st == ReadStatus::kEnd) {
        record = next(kMaxFileRecordLength);
        reader = ListReader(record);
        continue;
      }
      if (st == ReadStatus::kError)
        throw RunTimeError("cannot read a real number from " + quoted(record));
      ++k;
    }
  }

 private:
  std::ostream& out_;
  std::string name_;
  std::istream& file_;
};

// Unchecked reads of one item of a record: a missing or unconvertible value ends the run.
void take_int(ListReader& reader, const std::string& record, int& value) {
  const ReadStatus st = reader.next_int(value);
  if (st == ReadStatus::kEnd || st == ReadStatus::kError)
    throw RunTimeError("cannot read an integer from " + quoted(record));
}
void take_real(ListReader& reader, const std::string& record, float& value) {
  const ReadStatus st = reader.next_real(value);
  if (st == ReadStatus::kEnd || st == ReadStatus::kError)
    throw RunTimeError("cannot read a real number from " + quoted(record));
}

bool read_ok(ReadStatus st) { return st == ReadStatus::kOk || st == ReadStatus::kNull; }

// The counts record: cell mode, coordinate mode, natoms, ntypes, scale factor and, when
// present, the weighting mode. natoms is returned: the file's atoms are its count.
int read_counts(Console& con, StructureRecords& records, StructureFile& file) {
  const std::string text = records.next(kRecordField);
  ListReader reader(text);
  int natoms = 0;
  int weighting = file.weighting_mode;
  const bool six = read_ok(reader.next_int(file.cell_mode)) &&
                   read_ok(reader.next_int(file.coord_mode)) &&
                   read_ok(reader.next_int(natoms)) &&
                   read_ok(reader.next_int(file.declared_types)) &&
                   read_ok(reader.next_real(file.scale)) && read_ok(reader.next_int(weighting));
  if (six) {
    file.weighting_mode = weighting;
    write_free(con.out, "Weighting mode specified");
    return natoms;
  }
  ListReader again(text);
  take_int(again, text, file.cell_mode);
  take_int(again, text, file.coord_mode);
  take_int(again, text, natoms);
  take_int(again, text, file.declared_types);
  take_real(again, text, file.scale);
  write_free(con.out, "No weighting mode specified :");
  write_free(con.out, "Weighting mode 0 assumed, ie. all weights 1.0");
  file.weighting_mode = 0;
  return natoms;
}

// The messages on the cell and coordinate modes; a mode the program cannot use stops it.
void report_modes(Console& con, const StructureFile& file) {
  const std::string cartesian = "Atomic coordinate mode=1 : Cartesian vectors are given";
  switch (file.cell_mode) {
    case 0:
      write_free(con.out, "Unit cell mode=0 : model is a molecule");
      write_free(con.out, "Atomic coordinates must be given in Cartesians (mode 1)");
      if (file.coord_mode != 1) {
        write_free(con.out, "Unexpected value detected for coordinate mode");
        throw ProgramStop{kExitError};
      }
      write_free(con.out, cartesian);
      return;
    case 1:
      write_free(con.out, "Unit cell mode=1 : 3 Cartesian vectors a,b,c are given");
      break;
    case 2:
      write_free(con.out, "Unit cell mode=2 : 3 lattice parameters a,b,c and ",
                 "3 angles are given");
      break;
    default:
      write_free(con.out, "Unknown unit cell mode");
      throw ProgramStop{kExitError};
  }
  if (file.coord_mode == 1) {
    write_free(con.out, cartesian);
  } else if (file.coord_mode == 2) {
    write_free(con.out, "Atomic coordinate mode=2 : coords are given in ", "a,b,c components");
  } else {
    write_free(con.out, "Unknown atomic coordinate mode");
    throw ProgramStop{kExitError};
  }
}

// The capacities of the tables, tested before anything is stored in them.
void check_capacities(Console& con, int natoms, int ntypes) {
  if (natoms > kMaxCellAtoms) {
    write_free(con.out, "There are too many atoms in the cell without recompiling");
    con.out << " Number of atoms in cell =" << fmt_i_fit(natoms, 7) << "\n";
    con.out << " Maximum allowed number of atoms =" << fmt_i_fit(kMaxCellAtoms, 7) << "\n";
    throw ProgramStop{kExitError};
  }
  if (ntypes > kMaxTypes) {
    write_free(con.out, "There are too many atom types without recompiling");
    con.out << " Number of atom types =" << fmt_i_fit(ntypes, 7) << "\n";
    con.out << " Maximum allowed number of atom types =" << fmt_i_fit(kMaxTypes, 7) << "\n";
    throw ProgramStop{kExitError};
  }
  // A negative count would size the tables below zero.
  if (natoms < 0) {
    write_free(con.out, "** ERROR : the number of atoms in the cell is negative");
    con.out << " Number of atoms in cell =" << fmt_i_fit(natoms, 7) << "\n";
    throw ProgramStop{kExitError};
  }
}

// The cell heading and the cell block: edges and angles, or the three translation
// vectors, or nothing for a molecule.
void read_cell_block(StructureRecords& records, StructureFile& file) {
  records.next(0);  // "unit cell..."
  GivenCell& cell = file.cell;
  if (file.cell_mode == 2) {
    float edges[3] = {cell.a, cell.b, cell.c};
    float angles[3] = {cell.alpha, cell.beta, cell.gamma};
    records.read_reals(edges, 3);
    records.read_reals(angles, 3);
    records.next(0);
    cell.a = edges[0], cell.b = edges[1], cell.c = edges[2];
    cell.alpha = angles[0], cell.beta = angles[1], cell.gamma = angles[2];
  } else if (file.cell_mode == 1) {
    for (Vec3& v : cell.vectors) records.read_reals(v.data(), 3);
  } else {
    for (int k = 0; k < 3; ++k) records.next(0);
  }
}

// The symbols of the type record's slots "t=XX": the two characters after each '=' in
// turn, at most `wanted` of them. The walk stops early when no '=' is left or when the
// two characters after it lie beyond the 200-character record.
std::vector<std::string> walk_symbols(std::string text, int wanted) {
  std::vector<std::string> symbols;
  while (static_cast<int>(symbols.size()) < wanted) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq + 2 >= text.size()) break;
    symbols.push_back(text.substr(eq + 1, 2));
    text = text.substr(eq + 3);
  }
  return symbols;
}

// The type record with the element symbol of every type, when the file has one. Any
// other record in its place is lost: the atom records follow it.
void read_type_record(Console& con, StructureRecords& records, StructureFile& file) {
  const int ntypes = file.declared_types;
  const std::string text = fixed(records.next(kRecordField), kRecordField);
  file.symbols_known = false;
  if (text.compare(0, kTypeRecordHead.size(), kTypeRecordHead) != 0) {
    write_free(con.out, "Element symbols not obtained from .ZARN file");
    return;
  }
  write_free(con.out, "Element symbols are given in the .ZARN file");
  const std::string slots = text.substr(kTypeRecordHead.size());
  std::vector<int> starts;
  const int words = std::min(count_word(slots, starts), kMaxWords);
  // From type 10 on, the converter writes a slot straight after the symbol before it
  // ("9=Si10=O"), so two slots can form one word: every slot found counts, not only
  // the words.
  const std::vector<std::string> symbols = walk_symbols(slots, ntypes);
  const int found = static_cast<int>(symbols.size());
  if (found < ntypes) {
    pr_int(con.out, "**WARNING** Insufficient number of element symbols in file: ",
           words < ntypes ? words : found);
    return;
  }
  write_free(con.out, "The atom types have the following element symbols...");
  const int width = len_int(ntypes);
  for (int t = 1; t <= ntypes; ++t) {
    AtomType& type = file.atom_types[static_cast<std::size_t>(t - 1)];
    type.symbol = symbols[static_cast<std::size_t>(t - 1)];
    con.out << " " << fmt_i(t, width) << " " << fmt_a(type.symbol, 2) << "\n";
  }
  file.symbols_known = true;
}

// Element data of every type from its symbol; a symbol not in the table leaves the
// type's values at 0, with no message.
void look_up_elements(StructureFile& file) {
  for (AtomType& type : file.atom_types) {
    const ElementData<float> element = element_lookup(type.symbol);
    if (!element.found) continue;
    type.z = element.z;
    type.mass = element.mass;
    type.b = element.b_coh;
    type.sigma_scatt = element.sigma_scatt;
    type.sigma_abs = element.sigma_abs;
  }
}

bool is_word_separator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// The weight of an atom record: the sixth word when it begins with a digit and reads as a
// real, else 1.0.
float record_weight(const std::string& record) {
  std::vector<int> starts;
  const int words = std::min(count_word(record, starts), kMaxWords);
  if (words < 6) return 1.0f;
  const char first = record[static_cast<std::size_t>(starts[5] - 1)];
  if (first < '0' || first > '9') return 1.0f;
  ListReader reader(record);
  int index = 0, type = 0;
  float x = 0.0f, weight = 1.0f;
  const bool ok = read_ok(reader.next_int(index)) && read_ok(reader.next_int(type)) &&
                  read_ok(reader.next_real(x)) && read_ok(reader.next_real(x)) &&
                  read_ok(reader.next_real(x)) &&
                  reader.next_real(weight) == ReadStatus::kOk;
  return ok ? weight : 1.0f;
}

// An atom of the asymmetric unit carries its label in brackets at the end of its record.
bool ends_with_label(const std::string& record) {
  for (std::size_t p = record.size(); p > 0; --p) {
    const char c = record[p - 1];
    if (!is_word_separator(c)) return c == ')';
  }
  return false;
}

// The atom records: index, type, three coordinates, optional weight, optional label.
void read_atoms(Console& con, StructureRecords& records, StructureFile& file) {
  int index = 0;  // a null item keeps the index of the record before
  for (int i = 1; i <= file.natoms(); ++i) {
    const std::string record = records.next(kRecordField);
    CellAtom& atom = file.cell_atoms[static_cast<std::size_t>(i - 1)];
    ListReader reader(record);
    take_int(reader, record, index);
    take_int(reader, record, atom.type);
    for (float& x : atom.position) take_real(reader, record, x);
    if (index != i)
      con.out << "Given atom index" << fmt_i_fit(index, 4) << " for atom" << fmt_i_fit(i, 4)
              << " is wrong\n";
    if (file.weighting_mode != 0) {
      atom.weight = record_weight(record);
      con.out << " Weight for atom " << fmt_i0(i) << " is" << fmt_g(atom.weight, 14, 7) << "\n";
    }
    atom.unique = 1;
    if (file.is_crystal()) {
      atom.unique = ends_with_label(record) ? 1 : 0;
      file.unique_count += atom.unique;
    }
  }
}

// Every atom's multiplicity: the length of the run of atoms from its unique atom (or
// from atom 1) to the next unique atom.
void set_multiplicities(Console& con, StructureFile& file) {
  for (CellAtom& atom : file.cell_atoms) atom.multiplicity = 1;
  if (!file.is_crystal()) return;
  if (file.unique_count > 0)
    pr_int(con.out, "Number of unique atoms = ", file.unique_count);
  else
    write_free(con.out, "**WARNING** No unique atoms found");
  std::size_t start = 0;
  const std::size_t n = file.cell_atoms.size();
  while (start < n) {
    std::size_t end = start + 1;
    while (end < n && file.cell_atoms[end].unique != 1) ++end;
    for (std::size_t k = start; k < end; ++k)
      file.cell_atoms[k].multiplicity = static_cast<int>(end - start);
    start = end;
  }
}

}  // namespace

StructureFile read_structure_file(Console& con, std::istream& in, const std::string& name) {
  StructureRecords records(in, con.out, name);
  StructureFile file;
  file.title = fixed(records.next(kTitleField), kTitleField);
  const int natoms = read_counts(con, records, file);
  report_modes(con, file);
  check_capacities(con, natoms, file.declared_types);
  file.cell_atoms.assign(static_cast<std::size_t>(natoms), CellAtom{});
  file.atom_types.assign(static_cast<std::size_t>(std::max(file.declared_types, 0)), AtomType{});
  read_cell_block(records, file);
  read_type_record(con, records, file);
  if (file.symbols_known) look_up_elements(file);
  file.unique_count = 0;
  read_atoms(con, records, file);
  set_multiplicities(con, file);
  return file;
}

}  // namespace kz
