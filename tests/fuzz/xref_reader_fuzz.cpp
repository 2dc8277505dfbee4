// Fuzz target: the .xref reader on any file contents, with the dialogue answered from a script.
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
#include "converter/run_state.h"
#include "converter/space_group_registry.h"
#include "converter/xref_reader.h"
#include "tests/fuzz/private_dir.h"

namespace {

// The base name (without ".xref") of the file in a private directory, rewritten for every input.
const std::string& xref_base() {
  static const kz_fuzz::PrivateDir dir("xref");
  static const std::string base = dir.path + "/input";
  return base;
}

// Replies after the name: the setting, then the tolerance (empty: keep the default).
const char* const kReplies[] = {"\n\n", "1\n\n", "2\n0.5\n", "3\n-1\n", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kz::SgSettingTable table = kz::build_sg_setting_table();
  const std::string& base = xref_base();
  {
    std::ofstream f(base + ".xref", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!f) std::abort();
  }
  std::istringstream in(base + "\n" + kReplies[size % 5]);
  std::ostringstream out;
  kz::Console con{in, out};
  kz::ConverterRun run;
  try {
    kz::read_xref(con, run, table);
    if (run.atom_list.size() > static_cast<std::size_t>(kz::kMaxAt)) std::abort();
    for (const kz::AtomEntry& a : run.atom_list)
      if (!(a.x >= 0.0f && a.x < 1.0f && a.y >= 0.0f && a.y < 1.0f && a.z >= 0.0f && a.z < 1.0f))
        std::abort();
  } catch (const kz::ProgramStop&) {
  } catch (const kz::RunTimeError&) {
  }
  return 0;
}
