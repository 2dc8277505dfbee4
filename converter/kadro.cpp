// The converter's main program: the whole dialogue of one run.
#include "converter/kadro.h"

#include <algorithm>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/prompts.h"
#include "Model/run_stop.h"
#include "Model/text_utils.h"
#include "converter/atom_types.h"
#include "converter/atoms_file.h"
#include "converter/cif_reader.h"
#include "converter/displacement.h"
#include "converter/expansion.h"
#include "converter/last_input.h"
#include "converter/multiplicity_warning.h"
#include "converter/run_state.h"
#include "converter/space_group_registry.h"
#include "converter/structure_writer.h"
#include "converter/xref_reader.h"

namespace kz {
namespace {

constexpr int kBaseNameLength = 80;

// Input menu; returns with file option 1 or 2, or stops the run quietly on 0.
void input_menu(Console& con, ConverterRun& run) {
  do {
    write_free(con.out, "Input file options...");
    write_free(con.out, " 0) Exit program without performing any calculations");
    write_free(con.out, " 1) .XREF file from command line version of ICSD at Corvale");
    write_free(con.out, " 2) .CIF file");
    get_intd(con, run.file_option, "file option", 1);
    if (run.file_option == 0) throw ProgramStop{kExitNormal};
  } while (run.file_option != 1 && run.file_option != 2);
}

// CIF file menu and the base name; returns the CIF file's name.
std::string cif_file_name(Console& con, ConverterRun& run) {
  do {
    write_free(con.out);
    write_free(con.out, ".CIF file options...");
    write_free(con.out, " 1) File name is ICSD_<collection code>.CIF (from ICSD at Corvale)");
    write_free(con.out, " 2) File name is ***.CIF");
    get_intd(con, run.cif_option, ".CIF file option", 1);
  } while (run.cif_option != 1 && run.cif_option != 2);

  const int show = run.defaults_known ? 1 : 0;
  if (run.cif_option == 1) {
    do {
      get_intd(con, run.collection_code, "collection code", show);
    } while (run.collection_code < 1);
    run.base_name = fixed("ICSD_" + fmt_i0(run.collection_code), kBaseNameLength);
    run.base_len = 5 + len_int(run.collection_code);
  } else {
    std::string name = fixed(run.base_name, kBaseNameLength);
    int length = 0;
    get_stringd(con, name, "name only of .CIF file", length, show);
    // The reply may be up to 200 characters; the base name holds 80.
    length = std::min(length, kBaseNameLength);
    const int p = idot(name);
    if (p >= 1) {
      length = p - 1;
      name = fixed(name.substr(0, static_cast<std::size_t>(length)), kBaseNameLength);
    }
    run.base_name = name;
    run.base_len = length;
  }
  return run.base_name.substr(0, static_cast<std::size_t>(run.base_len)) + ".cif";
}

void report_cif_status(Console& con, ConverterRun& run, const CifReadResult& result) {
  if (result.status > 0) {
    pr_int(con.out, "*ERROR in subroutine readcif, number ", result.status);
    write_free(con.out, fixed(result.message, 80));
    throw ProgramStop{kExitError};
  }
  if (result.status < 0) {
    pr_int(con.out, "*WARNING in subroutine readcif, number ", result.status);
    write_free(con.out, fixed(result.message, 80));
    run.error_flag = true;
  }
}

void scan_occupancy_and_multiplicity(Console& con, ConverterRun& run) {
  bool partial = false;
  run.full_multiplicity = true;
  for (const UniqueAtom& atom : run.unique_atoms) {
    if (atom.occupancy < 1.0f) partial = true;
    if (atom.multiplicity < 1) run.full_multiplicity = false;
  }
  if (partial) {
    run.weighting_mode = 1;
    write_free(con.out);
    write_free(con.out, "Partial occupancy has been encountered");
    write_free(con.out);
  }
  if (!run.full_multiplicity) {
    write_free(con.out);
    write_free(con.out, "Full multiplicity data not found");
    write_free(con.out);
  }
}

void settle_space_group_number(Console& con, ConverterRun& run) {
  // A number outside the 230 groups is treated as no number at all.
  if (run.sg_number < 1 || run.sg_number > 230) run.sg_number = 0;
  if (run.sg_number != 0) return;
  write_free(con.out, "Space group number not found");
  if (trim_right(run.sg_symbol).size() > 0) {
    write_free(con.out, "Space group: ", fixed(run.sg_symbol, 20));
  }
  do {
    get_intd(con, run.sg_number, "space group number", 0);
  } while (run.sg_number < 1 || run.sg_number > 230);
}

void expand_unique_atoms(Console& con, ConverterRun& run) {
  for (const UniqueAtom& atom : run.unique_atoms) {
    run.nd = std::max({run.nd, ndig(con.out, atom.x), ndig(con.out, atom.y),
                       ndig(con.out, atom.z)});
  }
  run.atom_list.clear();
  for (std::size_t i = 0; i < run.unique_atoms.size(); ++i) {
    // Work on copies: do_atom may grow the run's tables while it holds the coordinates.
    UniqueAtom atom = run.unique_atoms[i];
    reg(atom.x, atom.y, atom.z);
    const int npos = do_atom(con.out, run, atom.x, atom.y, atom.z, atom.wyckoff, atom.element,
                             atom.occupancy, atom.serial);
    run.unique_atoms[i].x = atom.x;
    run.unique_atoms[i].y = atom.y;
    run.unique_atoms[i].z = atom.z;
    if (atom.multiplicity < 1) {
      write_free(con.out, "Multiplicity not found for atom - number of positions cannot be checked");
      multiplicity_atom_line(con.out, atom.element, atom.serial, atom.wyckoff);
    } else if (npos != atom.multiplicity) {
      multiplicity_warning(con.out, run.error_flag, atom.multiplicity, npos, atom.element,
                           atom.serial, atom.wyckoff, atom.x, atom.y, atom.z, run.nd);
    }
  }
}

// Reads the CIF file and expands its atoms into the atom list.
void cif_path(Console& con, ConverterRun& run, const SgSettingTable& table) {
  std::string name = cif_file_name(con, run);
  std::string full;
  check_file(con, name, full, 0, 1);
  run.sg_number = 0;
  const CifReadResult result = readcif(con, name, 1, run);
  report_cif_status(con, run, result);
  scan_occupancy_and_multiplicity(con, run);
  settle_space_group_number(con, run);
  getset(con, table, run.sg_number, run.setting, run.error_flag);
  gettol(con, run.dup_tolerance);
  expand_unique_atoms(con, run);
}

}  // namespace

void kadro(Console& con) {
  prog_header(con, "KADRO", "Create a .ZARN file from a crystal structure file", "Tolvane",
              "16-8-95", 1);
  ConverterRun run;
  read_last_input(con, run);
  const SgSettingTable table = build_sg_setting_table();
  list_programmed_groups(con.out, table);

  input_menu(con, run);
  if (run.file_option == 1) {
    run.full_multiplicity = false;
    read_xref(con, run, table);
  } else {
    cif_path(con, run, table);
  }

  write_free(con.out);
  write_last_input(con, run);
  if (run.atom_list.empty()) {
    run.error_flag = true;
    write_free(con.out, "** ERROR : After completing reading the input file");
    write_free(con.out, "**         no atoms were found");
    throw ProgramStop{kExitError};
  }
  con.out << " Atomic coordinates will be written to .ZARN file with " << fmt_i(run.nd, 1)
          << " decimal places\n";
  write_free(con.out);

  make_atom_types(con, run);
  write_structure_file(con, run);

  write_free(con.out);
  int atoms_file = 0;
  get_intd(con, atoms_file, "1 to create an input file for ATOMS, or 0 otherwise", 1);
  if (atoms_file == 1) write_atoms_file(con, run);

  if (run.file_option == 2) displacement_step(con, run);

  if (run.error_flag) {
    write_free(con.out, std::string(44, '*'));
    write_free(con.out, "** NB ERRORS or WARNINGS have been issued **");
    write_free(con.out, std::string(44, '*'));
  }
}

}  // namespace kz
