// Fuzz target: the CIF reader (fix-up, record inquiry, parser) on any file contents.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Model/console.h"
#include "Model/run_stop.h"
#include "converter/cif_reader.h"
#include "converter/run_state.h"
#include "tests/fuzz/private_dir.h"

namespace {

// The file in a private directory, rewritten for every input.
const std::string& cif_path() {
  static const kz_fuzz::PrivateDir dir("cif");
  static const std::string path = dir.path + "/input.cif";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = cif_path();
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!f) std::abort();
  }
  std::istringstream in;
  std::ostringstream out;
  kz::Console con{in, out};
  kz::ConverterRun run;
  // Every print level echoes other parts of the file; the input's size picks one.
  const int print_level = static_cast<int>(size % 3);
  try {
    const kz::CifReadResult r = kz::readcif(con, path, print_level, run);
    if (r.message.size() != 80) std::abort();
    if (run.unique_atoms.size() > static_cast<std::size_t>(kz::kMaxUnique)) std::abort();
    if (r.symops.size() > static_cast<std::size_t>(kz::kMaxSymops)) std::abort();
    if (r.status > 0 && (r.status < 3 || r.status > 10)) std::abort();
    if (r.status < -3) std::abort();
  } catch (const kz::ProgramStop&) {
  } catch (const kz::RunTimeError&) {
  }
  return 0;
}
