// Tests of zarn.tmp: the remembered name as read, and read back after it is written.
#include "analysis/dialogue/zarn_last_input.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/in_dir.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

TEST(ZarnLastInput, TheRememberedNameReadsBackAsWritten) {
  struct Case {
    const char* file;
    bool known;
    std::string name;
  };
  const Case cases[] = {
      {"quartz\n", true, "quartz"},
      {"quartz   \r\nsecond record\n", true, "quartz"},
      // Carriage returns and blanks at the end are not part of the name.
      {"Q r.\r \r\n", true, "Q r."},
      {"a b\r\r", true, "a b"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    InDir here(dir.path());  // zarn.tmp lives in the working directory
    dir.write("zarn.tmp", c.file);
    ScriptedConsole con;
    std::string name, path;
    ASSERT_EQ(read_zarn_tmp(con, name, path), c.known) << c.file;
    if (!c.known) continue;
    EXPECT_EQ(name, c.name) << c.file;
    write_zarn_tmp(con, path, name);
    std::string again;
    ASSERT_TRUE(read_zarn_tmp(con, again, path));
    EXPECT_EQ(again, name) << c.file;
    EXPECT_EQ(con.written(), "") << c.file;
  }
}

}  // namespace
}  // namespace kz
