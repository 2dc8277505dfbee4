// The same rock-salt structure given as an .xref file and as a CIF file gives the same cell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Model/run_stop.h"
#include "converter/kadro.h"
#include "tests/unit/in_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

namespace fs = std::filesystem;
const fs::path kFixtures = fs::path(KZ_SOURCE_DIR) / "tests/data/xref";

std::vector<std::string> read_lines(const fs::path& p) {
  std::ifstream f(p);
  std::vector<std::string> lines;
  for (std::string line; std::getline(f, line);) lines.push_back(line);
  return lines;
}

// Runs the converter in `dir` with the given replies; returns the structure file's
// records without the title (which names the input) and without the site labels (the
// two readers build them from different fields), so what remains is the cell, the
// types, the positions and the weights.
std::vector<std::string> converted_cell(const fs::path& dir, const std::string& replies,
                                        const std::string& base) {
  ScriptedConsole con(replies);
  int status = 0;
  {
    InDir here(dir);
    try {
      kadro(con);
    } catch (const ProgramStop& s) {
      status = s.status;
    } catch (const RunTimeError& e) {
      ADD_FAILURE() << e.what() << "\n" << con.written();
    }
  }
  EXPECT_EQ(status, 0) << con.written();
  std::vector<std::string> lines = read_lines(dir / (base + ".zarn"));
  std::vector<std::string> cell;
  bool atoms = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (atoms) line = line.substr(0, line.size() >= 18 ? line.size() - 18 : 0);
    if (line.find("atomic coords") != std::string::npos) atoms = true;
    cell.push_back(line);
  }
  return cell;
}

TEST(XrefCifEquivalence, RockSaltGivesTheSameCell) {
  ::unsetenv("G_F");
  const fs::path dir =
      fs::temp_directory_path() / ("kz_xref_cif_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* f : {"nacl_icsd.xref", "nacl_cif.cif", "kadro.dat"}) {
    fs::copy_file(kFixtures / f, dir / f, fs::copy_options::overwrite_existing);
  }
  // .xref: option 1, name, tolerance kept, default ordering list, no ATOMS file.
  const auto from_xref = converted_cell(dir, "1\nnacl_icsd\n\n\n0\n", "nacl_icsd");
  // CIF: option 2, typed name, tolerance kept, default list, no ATOMS, no .urms file.
  const auto from_cif = converted_cell(dir, "2\n2\nnacl_cif\n\n\n0\n0\n", "nacl_cif");
  ASSERT_EQ(from_xref.size(), 6u + 8u);  // R2 to R7, then 8 atoms
  EXPECT_EQ(from_xref, from_cif);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kz
