// Element ordering list, atom types and weights (stops the run when no type is found).
#include "converter/atom_types.h"

#include <fstream>
#include <vector>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/prompts.h"
#include "Model/record_read.h"
#include "Model/run_stop.h"

namespace kz {
namespace {

// The list holds this many entries; further records of the file are not read.
constexpr std::size_t kMaxListEntries = 112;
constexpr std::size_t kNameLength = 80;
constexpr std::size_t kEntryLength = 2;  // an entry is the record's first two characters

// Asks for the ordering-list file until one exists; returns its full name.
std::string choose_list_file(Console& con) {
  std::string prefix;
  int prefix_len = 0;
  setg_f(prefix, prefix_len);
  const std::string default_name =
      (prefix_len > 0 ? fixed(prefix, static_cast<std::size_t>(prefix_len)) : std::string()) +
      "kadro.dat";
  for (;;) {
    std::string name = fixed(default_name, kNameLength);
    write_free(con.out, "Default element ordering list file is ", fixed(name, 40));
    con.out << " Give file name (carriage return selects default) > ";
    std::string reply;
    int n = 0;
    read_reply(con, reply, n, kNameLength);
    if (n > 0) name = fixed(reply, kNameLength);
    std::string checked = trim_right(name);
    if (check_file(con, checked, checked, 2, 1) == 1) return checked;
  }
}

// Reads the entries after record 1 (each its first two characters, blank padded). A
// record beyond the input files' limit stops the run (read_file_record).
std::vector<std::string> read_list(std::ostream& out, const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  std::string record;
  if (!in || !read_file_record(in, out, file_name, record, 0)) {
    throw RunTimeError("end of file while skipping the title record of the element ordering list " +
                       file_name);
  }
  std::vector<std::string> entries;
  // A CR before the line end closes the record (a list saved with CR LF line ends).
  while (entries.size() < kMaxListEntries &&
         read_file_record(in, out, file_name, record, kEntryLength)) {
    entries.push_back(fixed(record, kEntryLength));
  }
  return entries;
}

// One free-format write of a label followed by every list entry (2 characters each).
void write_list_line(std::ostream& out, const std::string& label,
                     const std::vector<std::string>& entries) {
  std::vector<FreeItem> items{FreeItem(label)};
  for (const std::string& e : entries) items.emplace_back(e);
  write_free_items(out, items);
}

}  // namespace

void make_atom_types(Console& con, ConverterRun& run) {
  std::ostream& out = con.out;
  const std::string file_name = choose_list_file(con);
  const std::vector<std::string> list = read_list(out, file_name);
  const int nlist = static_cast<int>(list.size());
  pr_int(out, "Number of elements in ordering list file = ", nlist);
  write_list_line(out, "Element ordering list: ", list);
  write_free(out);

  // Number every position by its element's list entry; a repeated entry: the last wins.
  std::vector<AtomEntry>& atoms = run.atom_list;
  for (std::size_t j = 0; j < atoms.size(); ++j) {
    const std::string symbol = fixed(atoms[j].element, 2);
    for (int k = 0; k < nlist; ++k) {
      if (symbol == list[k]) atoms[j].type = k + 1;
    }
    if (atoms[j].type == 0) {
      write_free(out, "** An element has been encountered not in the ", "ordering list **");
      write_list_line(out, "Element ordering list:", list);
      write_free(out, "The element is ", symbol);
      pr_int(out, "Atom number =", static_cast<int>(j) + 1);
    }
  }

  // Compact the list positions into types 1, 2, ... in list order. A renumbered entry
  // gets t <= k, so it is never taken again for a later k.
  AtomTypes& types = run.types;
  types.symbols.clear();
  int t = 0;
  for (int k = 1; k <= nlist; ++k) {
    bool present = false;
    for (const AtomEntry& a : atoms) present = present || a.type == k;
    if (!present) continue;
    ++t;
    types.symbols.push_back(list[k - 1]);
    for (AtomEntry& a : atoms) {
      if (a.type == k) a.type = t;
    }
  }
  types.ntypes = t;
  pr_int(out, "Number of types found = ", types.ntypes);
  if (types.ntypes == 0) {
    run.error_flag = true;
    write_free(out, "** ERROR : ntypes should not be zero **");
    throw ProgramStop{kExitError};
  }

  for (UniqueAtom& u : run.unique_atoms) {
    const std::string symbol = fixed(u.element, 2);
    u.type = 0;
    for (int i = 0; i < types.ntypes; ++i) {
      if (types.symbols[i] == symbol) {
        u.type = i + 1;
        break;
      }
    }
    if (u.type == 0) {
      write_free(out, "**Element type error");
      run.error_flag = true;
    }
  }

  types.wmax = 0.0f;
  for (const AtomEntry& a : atoms) {
    if (a.weight > types.wmax) types.wmax = a.weight;
  }
  if (types.wmax > 1.0f) {
    pr_par(out, "Largest weight found = ", types.wmax);
    int answer = 2;
    do {
      answer = 2;
      get_intd(con, answer, "2 to normalise weights to this value or 1 otherwise", 1);
    } while (answer != 1 && answer != 2);
    if (answer == 2) {
      for (AtomEntry& a : atoms) a.weight = a.weight / types.wmax;
    }
  }

  types.ndw = 0;
  for (const AtomEntry& a : atoms) {
    const int d = ndig(out, a.weight);
    if (d > types.ndw) types.ndw = d;
  }
}

}  // namespace kz
