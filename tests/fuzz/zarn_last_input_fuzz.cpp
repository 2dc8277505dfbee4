// Fuzz target: zarn.tmp of any contents through the analysis program's start-up (the
// remembered name, the base-name question, zarn.tmp rewritten, the structure-file search).
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Model/console.h"
#include "Model/run_stop.h"
#include "analysis/zarn.h"
#include "analysis/dialogue/zarn_last_input.h"
#include "tests/fuzz/private_dir.h"

namespace {

// zarn.tmp is looked up in the working directory: each input runs in a private one, and
// the fuzzer's own directory is restored afterwards (it reads its corpus by relative names).
class InPrivateDir {
 public:
  InPrivateDir() : back_(::open(".", O_RDONLY | O_DIRECTORY)) {
    static const kz_fuzz::PrivateDir dir("zarn_tmp");
    if (back_ < 0 || ::chdir(dir.path.c_str()) != 0) std::abort();
  }
  ~InPrivateDir() {
    if (::fchdir(back_) != 0) std::abort();
    ::close(back_);
  }

 private:
  int back_;
};

// Replies to the name question: the remembered default, then a name of its own when the
// default is refused (no default, or one too long for the names made from it).
const char* const kReplies[] = {"\nquartz\n", "\n\n\nquartz.ZARN\n", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InPrivateDir here;
  {
    std::ofstream f("zarn.tmp", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!f) std::abort();
  }
  std::istringstream in(kReplies[size % 3]);
  std::ostringstream out;
  kz::Console con{in, out};
  std::string base_name;
  bool stopped = false;
  try {
    base_name = kz::choose_base_name(con);
    kz::find_structure_file(con, base_name);  // no structure file is there: it stops
  } catch (const kz::ProgramStop& stop) {
    stopped = stop.status == kz::kExitError;
  } catch (const kz::RunTimeError&) {
    return 0;
  }
  if (!stopped) std::abort();
  if (base_name.size() > 190) std::abort();
  // A name that names a file is remembered, and the next run offers it again: without
  // trailing blanks (zarn.tmp holds the name without them) and without the carriage
  // returns that a record's end loses (a name ends with one only when a remembered name
  // held one before its ".zarn").
  if (base_name.find('\0') == std::string::npos) {
    std::string again, path;
    std::ostringstream quiet;
    std::istringstream none;
    kz::Console probe{none, quiet};
    if (!kz::read_zarn_tmp(probe, again, path)) std::abort();
    std::string remembered = base_name;
    while (!remembered.empty() && (remembered.back() == ' ' || remembered.back() == '\r'))
      remembered.pop_back();
    if (again != remembered) std::abort();
  }
  return 0;
}
