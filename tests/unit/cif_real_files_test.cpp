// The CIF reader over real CIF files: whatever status it returns, it must not crash.
// Runs over the files of Debian's gdis-data package when installed, and our own fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "Model/run_stop.h"
#include "converter/cif_reader.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> cif_files(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".cif") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Reads a copy (the reader may rewrite its file) at every print level; returns a one-line
// account of the outcome.
std::string read_copy(const fs::path& file) {
  std::string account;
  for (int print_level : {0, 1, 2}) {
    ScratchDir dir;
    fs::copy_file(file, dir.file("x.cif"));
    ScriptedConsole con;
    ConverterRun run;
    try {
      const CifReadResult r = readcif(con, dir.file("x.cif"), print_level, run);
      EXPECT_EQ(r.message.size(), 80u);
      EXPECT_LE(run.unique_atoms.size(), static_cast<std::size_t>(kMaxUnique));
      account = "status " + std::to_string(r.status) + ", " +
                std::to_string(run.unique_atoms.size()) + " atoms, group " +
                std::to_string(run.sg_number);
    } catch (const ProgramStop& stop) {
      account = "stop " + std::to_string(stop.status);
    } catch (const RunTimeError& e) {
      account = std::string("run-time error: ") + e.what();
    }
  }
  return account;
}

TEST(CifRealFiles, NoCrash) {
  std::vector<fs::path> files = cif_files("/usr/share/gdis/models");
  const std::vector<fs::path> own = cif_files(fs::path(KZ_SOURCE_DIR) / "tests/data/cif");
  const bool packaged = !files.empty();
  files.insert(files.end(), own.begin(), own.end());
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.string());
    std::cout << f.filename().string() << ": " << read_copy(f) << "\n";
  }
  if (!packaged) GTEST_SKIP() << "gdis-data is not installed; only our own files were read";
}

}  // namespace
}  // namespace kz
