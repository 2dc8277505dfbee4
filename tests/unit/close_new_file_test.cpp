// Tests of close_new_file: a complete file, one that never opened, one the disk refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Model/file_utils.h"
#include "scratch_dir.h"

namespace kz {
namespace {

TEST(CloseNewFile, SaysOnlyWhenRecordsWereLost) {
  ScratchDir dir;
  const std::string good = dir.file("good.ana1");
  struct Case {
    std::string name;  // "" leaves the stream unopened
    bool written;
    std::string console;
  };
  const Case cases[] = {
      {good, true, ""},
      // The open failure has been reported by open_new_file: nothing more is said.
      {"", false, ""},
      // /dev/full takes the open and refuses every write, as a full disk does.
      {"/dev/full", false, " ** ERROR: file /dev/full is incomplete: No space left on device\n"},
  };
  for (const Case& c : cases) {
    std::ofstream file;
    if (!c.name.empty()) file.open(c.name);
    // More than any stream buffer holds, so that some writes fail before the close.
    for (int k = 0; k < 2000; ++k) file << " a record of the analysis file, number " << k << '\n';
    std::istringstream in;
    std::ostringstream out;
    Console con{in, out};
    EXPECT_EQ(close_new_file(con, file, c.name + "   "), c.written) << c.name;
    EXPECT_EQ(out.str(), c.console) << c.name;
    EXPECT_FALSE(file.is_open()) << c.name;
  }
  std::ifstream back(good);
  std::string last;
  for (std::string line; std::getline(back, line);) last = line;
  EXPECT_EQ(last, " a record of the analysis file, number 1999");
}

}  // namespace
}  // namespace kz
