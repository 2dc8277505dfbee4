// Tests of close_new_file: a complete file, one that never opened, one the disk refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Model/file_utils.h"
#include "scratch_dir.h"
#include "size_limited_child.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

// Writes 2000 records to `name` (more than any buffer holds, so that some writes fail
// before the close) under a file-size limit, closes it and gives back the console, the
// result and the count of failed outputs as "console|written|failed".
std::string write_and_close(const std::string& name, bool open, long limit) {
  return in_size_limited_child(limit, [&] {
    ScriptedConsole con;
    OutputFile file;
    if (open) file.replace(name);
    for (int k = 0; k < 2000; ++k)
      file.stream() << " a record of the analysis file, number " << k << '\n';
    const bool written = close_new_file(con, file, name + "   ");
    return con.written() + "|" + std::to_string(written) + "|" + std::to_string(con.failed_outputs);
  });
}

TEST(CloseNewFile, SaysOnlyWhenRecordsWereLost) {
  ScratchDir dir;
  dir.write("lost.ana1", "an earlier analysis\n");
  const std::string good = dir.file("good.ana1");
  const std::string lost = dir.file("lost.ana1");
  struct Case {
    std::string name;
    bool open;
    long limit;
    std::string result;
  };
  const Case cases[] = {
      {good, true, 1L << 30, "|1|0"},
      // The open failure has been reported by open_new_file: nothing more is said.
      {dir.file("never.ana1"), false, 1L << 30, "|0|0"},
      // The disk takes 1000 bytes of it: the file is not written, and its name keeps what
      // it held.
      {lost, true, 1000,
       " ** ERROR: file " + lost + " was not written: File too large\n|0|1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write_and_close(c.name, c.open, c.limit), c.result) << c.name;
  }
  std::string last;
  std::istringstream back(dir.read("good.ana1"));
  for (std::string line; std::getline(back, line);) last = line;
  EXPECT_EQ(last, " a record of the analysis file, number 1999");
  EXPECT_EQ(dir.read("lost.ana1"), "an earlier analysis\n");
  EXPECT_FALSE(dir.exists("never.ana1"));
}

}  // namespace
}  // namespace kz
