// Tests of the converter's last-input memory (kadro.tmp).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Model/record_read.h"
#include "converter/last_input.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

TEST(LastInput, RecordForms) {
  struct Case {
    const char* record;
    bool ok;
    int file_option, cif_option, code;
    const char* name;  // base name without trailing blanks
    int len;
  };
  // Values the record does not give keep their start values (CIF option 0, code 0, "test").
  const Case cases[] = {
      {"1 quartz", true, 1, 0, 0, "quartz", 6},
      {"2 1 1234", true, 2, 1, 1234, "test", 4},
      {"2 1         1234", true, 2, 1, 1234, "test", 4},
      {"2 2 nacl", true, 2, 2, 0, "nacl", 4},
      {"2,2,nacl", true, 2, 2, 0, "nacl", 4},
      {"1 quartz more", true, 1, 0, 0, "quartz", 7},  // the span runs to the next word
      {"2 7 nacl", false, 2, 1, 0, "test", 4},
      {"3 1 1234", false, 2, 1, 0, "test", 4},
      {"quartz", false, 2, 1, 0, "test", 4},
      {"1", false, 2, 1, 0, "test", 4},
      {"2 2", false, 2, 1, 0, "test", 4},
      {"2 1 abc", false, 2, 1, 0, "test", 4},
      {"", false, 2, 1, 0, "test", 4},
  };
  for (const Case& c : cases) {
    ConverterRun run;
    EXPECT_EQ(parse_last_input(c.record, run), c.ok) << c.record;
    EXPECT_EQ(run.defaults_known, c.ok) << c.record;
    EXPECT_EQ(run.file_option, c.file_option) << c.record;
    EXPECT_EQ(run.cif_option, c.cif_option) << c.record;
    EXPECT_EQ(run.collection_code, c.code) << c.record;
    EXPECT_EQ(run.base_name.substr(0, run.base_name.find_last_not_of(' ') + 1), c.name)
        << c.record;
    EXPECT_EQ(run.base_len, c.len) << c.record;
  }
}

TEST(LastInput, WrittenRecords) {
  ConverterRun run;
  run.file_option = 2;
  run.cif_option = 1;
  run.collection_code = 1234;
  EXPECT_EQ(last_input_record(run), "2 1         1234");
  run.cif_option = 2;
  run.base_name = "nacl";
  EXPECT_EQ(last_input_record(run), "2 2 nacl" + std::string(76, ' '));
  run.file_option = 1;
  EXPECT_EQ(last_input_record(run), "1 nacl" + std::string(76, ' '));
}

// Only 80 characters come back, so a long name loses what lies past column 80.
TEST(LastInput, LongNamesComeBackCut) {
  const std::string name(80, 'n');
  for (int file_option : {1, 2}) {
    ConverterRun run;
    run.file_option = file_option;
    run.cif_option = 2;
    run.base_name = name;
    const std::string record = last_input_record(run);
    ConverterRun back;
    ASSERT_TRUE(parse_last_input(record, back));
    const int kept = file_option == 1 ? 78 : 76;
    EXPECT_EQ(back.base_len, kept);
    EXPECT_EQ(back.base_name.substr(0, kept), name.substr(0, kept));
  }
}

TEST(LastInput, FileRoundTripAndFaults) {
  ScratchDir dir;
  ScriptedConsole con;
  {
    ConverterRun run;
    run.last_input_name = dir.file("kadro.tmp");
    read_last_input(con, run);  // missing: defaults, silently
    EXPECT_FALSE(run.defaults_known);
    EXPECT_EQ(run.cif_option, 1);
    run.cif_option = 2;
    run.base_name = "quartz";
    write_last_input(con, run);
  }
  EXPECT_EQ(dir.read("kadro.tmp"), "2 2 quartz" + std::string(74, ' ') + "\n");
  {
    ConverterRun run;
    run.last_input_name = dir.file("kadro.tmp");
    read_last_input(con, run);
    EXPECT_TRUE(run.defaults_known);
    EXPECT_EQ(run.base_len, 6);
  }
  for (const char* record : {"2 2 nacl\r\n", "2 2 nacl\r"}) {
    dir.write("kadro.tmp", record);
    ConverterRun run;
    run.last_input_name = dir.file("kadro.tmp");
    read_last_input(con, run);
    EXPECT_TRUE(run.defaults_known);
    EXPECT_EQ(run.base_len, 4);
    EXPECT_EQ(run.base_name.substr(0, 5), "nacl ");
  }
  dir.write("kadro.tmp", "");
  {
    ConverterRun run;
    run.last_input_name = dir.file("kadro.tmp");
    read_last_input(con, run);
    EXPECT_FALSE(run.defaults_known);
  }
  // Files that cannot be used give the defaults, silently, and neither wait nor stop: a
  // FIFO (no writer will ever come), a device without end, a first record beyond the
  // files' limit.
  const std::string too_long(kMaxFileRecordLength + 1, '2');
  const std::function<void(const std::string&)> makes[] = {
      [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
      [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); },
      [&](const std::string& path) {
        std::ofstream(path, std::ios::binary) << too_long << "\n2 2 nacl\n";
      },
  };
  for (const auto& make : makes) {
    ScriptedConsole quiet;
    ConverterRun run;
    run.last_input_name = dir.file("unusable.tmp");
    std::filesystem::remove(run.last_input_name);
    make(run.last_input_name);
    read_last_input(quiet, run);
    EXPECT_FALSE(run.defaults_known);
    EXPECT_EQ(run.cif_option, 1);
    EXPECT_EQ(quiet.written(), "");
  }
  {
    // A directory that does not exist: reported, and the run goes on.
    ConverterRun run;
    run.last_input_name = dir.file("no_such_dir/kadro.tmp");
    write_last_input(con, run);
    EXPECT_FALSE(dir.exists("no_such_dir"));
  }
  EXPECT_NE(con.written().find("** Error in open_new_file **"), std::string::npos);
}

}  // namespace
}  // namespace kz
