// Tests of zarn.tmp: the remembered name as read, and read back after it is written.
#include "analysis/dialogue/zarn_last_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Model/record_read.h"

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

// A zarn.tmp that cannot be used offers no name, silently, and neither waits nor stops:
// a FIFO (no writer will ever come), a device without end, a first record beyond the
// files' limit.
TEST(ZarnLastInput, UnusableFilesOfferNoName) {
  const std::string too_long(kMaxFileRecordLength + 1, 'q');
  const std::function<void(const ScratchDir&)> makes[] = {
      [](const ScratchDir& dir) { ASSERT_EQ(mkfifo(dir.file("zarn.tmp").c_str(), 0600), 0); },
      [](const ScratchDir& dir) {
        ASSERT_EQ(symlink("/dev/zero", dir.file("zarn.tmp").c_str()), 0);
      },
      [&too_long](const ScratchDir& dir) { dir.write("zarn.tmp", too_long + "\nquartz\n"); },
  };
  for (const auto& make : makes) {
    ScratchDir dir;
    InDir here(dir.path());
    make(dir);
    ScriptedConsole con;
    std::string name = "before", path;
    EXPECT_FALSE(read_zarn_tmp(con, name, path));
    EXPECT_EQ(name, "before");
    EXPECT_EQ(con.written(), "");
  }
}

}  // namespace
}  // namespace kz
