// Tests of the file check, the opening of new output files and the G_F lookup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <sys/stat.h>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/run_stop.h"
#include "Model/unit_numbers.h"
#include "scratch_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

using std::string;
using namespace std::string_literals;

// Replaces every '@' by the scratch directory's path; a leading '~' asks for the
// result padded to an 80-character field.
string at_dir(const string& s, const ScratchDir& dir) {
  if (!s.empty() && s[0] == '~') return fixed(at_dir(s.substr(1), dir), 80);
  string r;
  for (char c : s) {
    if (c == '@') {
      r += dir.path();
    } else {
      r += c;
    }
  }
  return r;
}

TEST(FullPathName, AbsoluteAndNormalisedAlsoForMissingFiles) {
  const string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(full_path_name("no/./such/../file.cif"), cwd + "/no/file.cif");
  EXPECT_EQ(full_path_name("/tmp//x/../y.zarn"), "/tmp/y.zarn");
}

TEST(CheckFile, OptionsTable) {
  const struct {
    const char* what;
    int iopt, print;
    string name;     // '@' stands for the scratch directory
    string replies;  // console input
    int status;      // the returned status, or the exit status of a stop
    bool stops;
    string console;
    string name_after;
    // One variable as both name and full name: it ends up holding the full name (also
    // for a missing file), while the failure line shows the name as it was passed.
    bool one_variable = false;
  } cases[] = {
      {"found, print", 2, 1, "@/in.cif", "", 1, false, " File found : @/in.cif\n", "@/in.cif"},
      {"found, silent", 2, 0, "@/in.cif", "", 1, false, "", "@/in.cif"},
      {"found, name padded with blanks", 2, 1, "~@/in.cif", "", 1, false,
       " File found : @/in.cif\n", ""},
      {"missing, report", 2, 1, "@/no.cif", "", 2, false, " Failure locating file @/no.cif\n",
       "@/no.cif"},
      {"missing, silent", 2, 0, "@/no.cif", "", 2, false, "", "@/no.cif"},
      {"a directory is no file", 2, 0, "@/sub", "", 2, false, "", "@/sub"},
      {"must exist, found", 0, 1, "@/in.cif", "", 1, false, " File found : @/in.cif\n", ""},
      {"must exist, missing", 0, 1, "@/no.cif", "", kExitError, true,
       " Failure locating file @/no.cif\n", ""},
      {"must exist, missing, silent", 0, 0, "@/no.cif", "", kExitError, true, "", ""},
      {"new file expected", 3, 1, "@/no.cif", "", 2, false,
       " No pre-existing version of file exists\n", ""},
      {"new file expected, found", 3, 1, "@/in.cif", "", 1, false, " File found : @/in.cif\n",
       ""},
      {"ask again, silent: no question", 1, 0, "@/no.cif", "", 2, false, "", "@/no.cif"},
      {"ask again, then found", 1, 1, "@/no.cif", "@/other.cif\n@/in.cif\r\n", 1, false,
       " Failure locating file @/no.cif\n"
       " Give file name or return to stop >  Failure locating file @/other.cif\n"
       " Give file name or return to stop >  File found : @/in.cif\n",
       "~@/in.cif"},
      {"ask again, empty reply", 1, 1, "@/no.cif", "\n", kExitError, true,
       " Failure locating file @/no.cif\n Give file name or return to stop > ", ""},
      {"ask again, blank reply", 1, 1, "@/no.cif", "    \n", kExitError, true,
       " Failure locating file @/no.cif\n Give file name or return to stop > ", ""},
      {"bad option, found", 5, 1, "@/in.cif", "", 11, false,
       " Unexpected option in check_file: iopt = 5\n File found : @/in.cif\n", ""},
      {"negative option, missing", -1, 1, "@/no.cif", "", 12, false,
       " Unexpected option in check_file: iopt = -1\n Failure locating file @/no.cif\n", ""},
      {"bad option, silent", 4, 0, "@/no.cif", "", 12, false, "", ""},
      // A NUL byte ends the name the system would see ("@/in.cif"), so it names no file.
      {"NUL byte inside the name", 2, 1, "@/in.cif\0x"s, "", 2, false,
       " Failure locating file @/in.cif\0x\n"s, ""},
      {"NUL byte at the end of the name", 2, 0, "@/in.cif\0"s, "", 2, false, "", ""},
      {"NUL byte, must exist", 0, 1, "@/in.cif\0.cif"s, "", kExitError, true,
       " Failure locating file @/in.cif\0.cif\n"s, ""},
      {"NUL byte, new file expected", 3, 1, "@/in.cif\0x"s, "", 2, false,
       " No pre-existing version of file exists\n", ""},
      {"one variable, missing", 2, 1, "@/sub/../no.cif", "", 2, false,
       " Failure locating file @/sub/../no.cif\n", "@/no.cif", true},
      {"one variable, asked again, then found", 1, 1, "@/no.cif", "@/sub/../in.cif\n", 1,
       false,
       " Failure locating file @/no.cif\n"
       " Give file name or return to stop >  File found : @/in.cif\n",
       "@/in.cif", true},
  };
  ScratchDir dir;
  dir.write("in.cif", "data_x\n");
  std::filesystem::create_directory(dir.file("sub"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedConsole con(at_dir(c.replies, dir));
    string name = at_dir(c.name, dir);
    string full;
    std::optional<int> status;
    int stop = -1;
    try {
      status = check_file(con, name, c.one_variable ? name : full, c.iopt, c.print);
    } catch (const ProgramStop& s) {
      stop = s.status;
    }
    if (c.stops) {
      EXPECT_FALSE(status.has_value());
      EXPECT_EQ(stop, c.status);
    } else {
      EXPECT_EQ(status, c.status);
      if (!c.one_variable) {
        EXPECT_EQ(full, trim_right(name).empty() ? "" : full_path_name(trim_right(name)));
      }
    }
    EXPECT_EQ(con.written(), at_dir(c.console, dir));
    if (!c.name_after.empty()) {
      EXPECT_EQ(name, at_dir(c.name_after, dir));
    }
  }
}

TEST(CheckFile, EndOfInputWhileAskingIsARunTimeError) {
  ScriptedConsole con("/no/such/dir/a.cif\n");
  string name = "/no/such/dir/b.cif";
  string full;
  EXPECT_THROW(check_file(con, name, full, 1, 1), RunTimeError);
}

// A file that cannot be opened gives the nine-line report and error flag 1, counts as a
// failed output, and the caller's writes go nowhere. A name holding a NUL byte is refused
// so: the file that the part before the NUL names is neither truncated nor created. A
// directory or a FIFO under the name is refused without waiting and stays as it was.
TEST(OpenNewFile, RefusalsGiveTheNineLineReport) {
  struct Row {
    const char* what;
    string name;  // '@' stands for the scratch directory
    int record_length, il, ia, iout;
    string console;  // up to the report
    int iostat;
  };
  const Row rows[] = {
      {"missing directory", "@/nodir/out.zarn", 300, 1, 7, 0, "", 2},
      {"NUL byte after an existing file's name", "@/data\0x.zarn"s, 0, 0, 0, 1,
       " No pre-existing version of file exists\n", 22},
      {"NUL byte after a new name", "@/new\0x.zarn"s, 0, 0, 0, 1,
       " No pre-existing version of file exists\n", 22},
      {"directory", "@/dir.zarn", 0, 0, 0, 1, " No pre-existing version of file exists\n",
       EISDIR},
      {"FIFO", "@/fifo.zarn", 0, 0, 0, 1, " File found : @/fifo.zarn\n", EINVAL},
  };
  ScratchDir dir;
  dir.write("data", "the input\n");
  std::filesystem::create_directory(dir.file("dir.zarn"));
  ASSERT_EQ(::mkfifo(dir.file("fifo.zarn").c_str(), 0644), 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const string name = at_dir(row.name, dir);
    ScriptedConsole con;
    OutputFile file;
    EXPECT_EQ(open_new_file(con, name, file, kUnitStructure, row.record_length, row.il, row.ia,
                            row.iout),
              1);
    EXPECT_EQ(con.written(), at_dir(row.console, dir) +
                             " ** Error in open_new_file **\n"
                             " I/O status (errno value, see errno(3)) = " +
                             std::to_string(row.iostat) + "\n File = " + name +
                             "\n Unit number = 20\n Record length = " +
                             std::to_string(row.record_length) +
                             "\n Error number = 1\n il = " + std::to_string(row.il) +
                             "\n ia = " + std::to_string(row.ia) +
                             "\n iout = " + std::to_string(row.iout) + "\n");
    EXPECT_EQ(con.failed_outputs, 1);
    EXPECT_FALSE(file.is_open());
    file.stream() << "lost\n";
    EXPECT_FALSE(close_new_file(con, file, name));
    EXPECT_EQ(con.failed_outputs, 1);  // counted once, at the open
  }
  EXPECT_FALSE(dir.exists("nodir"));
  EXPECT_EQ(dir.read("data"), "the input\n");
  EXPECT_FALSE(dir.exists("new"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("dir.zarn")));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.zarn")));
  EXPECT_EQ(dir.names(), (std::set<string>{"data", "dir.zarn", "fifo.zarn"}));
}

TEST(OpenNewFile, CreatesOrReplaces) {
  const struct {
    const char* what;
    bool existing;
    int iout;
    string console;
  } cases[] = {
      {"new, reported", false, 1,
       " No pre-existing version of file exists\n New file: @/out.atm\n"},
      {"replaced, reported", true, 1, " File found : @/out.atm\n New file: @/out.atm\n"},
      {"replaced, silent", true, 0, ""},
      {"new, silent", false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (c.existing) dir.write("out.atm", "an older and longer content\n");
    ScriptedConsole con;
    OutputFile file;
    EXPECT_EQ(open_new_file(con, fixed(dir.file("out.atm"), 80), file, kUnitAtoms, 0, 0, 0,
                            c.iout),
              0);
    EXPECT_EQ(con.written(), at_dir(c.console, dir));
    file.stream() << "new\n";
    // The name holds what it held until the file is closed.
    EXPECT_EQ(dir.exists("out.atm"), c.existing);
    EXPECT_TRUE(close_new_file(con, file, dir.file("out.atm")));
    EXPECT_EQ(dir.read("out.atm"), "new\n");
    EXPECT_EQ(dir.names(), std::set<string>{"out.atm"});
    EXPECT_EQ(con.failed_outputs, 0);
  }
}

// Sets or clears G_F for one test and restores the previous value afterwards.
class GfEnvironment {
 public:
  GfEnvironment() {
    const char* v = std::getenv("G_F");
    if (v != nullptr) saved_ = v;
  }
  ~GfEnvironment() {
    if (saved_) {
      setenv("G_F", saved_->c_str(), 1);
    } else {
      unsetenv("G_F");
    }
  }
  void set(const std::optional<string>& value) {
    if (value) {
      setenv("G_F", value->c_str(), 1);
    } else {
      unsetenv("G_F");
    }
  }

 private:
  std::optional<string> saved_;
};

TEST(FirstFreeNumber, TheFirstNumberUnderWhichNothingExists) {
  ScratchDir dir;
  ScriptedConsole con;
  const string stem = dir.file("quartz.ana");
  EXPECT_EQ(first_free_number(con, stem), 1);
  dir.write("quartz.ana1", "");
  dir.write("quartz.ana3", "");
  EXPECT_EQ(first_free_number(con, stem), 2);  // the first free, not a count
  dir.write("quartz.ana2", "");
  std::filesystem::create_directory(dir.file("quartz.ana4"));  // a directory is taken too
  std::filesystem::create_symlink(dir.file("nowhere"), dir.file("quartz.ana5"));
  EXPECT_EQ(first_free_number(con, stem), 6);
  // The system would see only "quartz.ana" before a NUL byte; a file of that name does
  // not make the NUL stem's numbers taken.
  dir.write("quartz.ana", "");
  EXPECT_EQ(first_free_number(con, stem + "\0x.ana"s), 1);
  EXPECT_EQ(con.written(), "");
}

TEST(FirstFreeNumber, EveryNumberTakenIsAStopNotALoop) {
  ScratchDir dir;
  // Many names: create them cheaply as one directory's entries.
  for (int n = 1; n <= 99999; ++n) std::ofstream(dir.file("t.PAN" + std::to_string(n)));
  for (const bool opening : {false, true}) {
    ScriptedConsole con;
    try {
      if (opening) {
        OutputFile file;
        string name;
        open_numbered_file(con, dir.file("t.PAN"), 99998, file, name, kUnitPolyhedra, 0, 0, 0,
                           1, [](const string&) {});
      } else {
        first_free_number(con, dir.file("t.PAN"));
      }
      ADD_FAILURE() << "no stop";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.status, kExitError);
    }
    EXPECT_NE(con.written().find("no free file number"), string::npos) << con.written();
  }
}

// Another run made the chosen file (and the next name exists as a dangling link) after
// the number was chosen: the file is created under the next free number, nothing that
// appeared is touched, and the caller's line names the file actually made, before the
// lines about it.
TEST(OpenNumberedFile, TakesTheNextFreeNumberWhenTheChosenOneWasTaken) {
  ScratchDir dir;
  ScriptedConsole con;
  const string stem = dir.file("p.ana");
  const int chosen = first_free_number(con, stem);
  ASSERT_EQ(chosen, 1);
  dir.write("p.ana1", "the other run's analysis\n");
  std::filesystem::create_symlink(dir.file("elsewhere"), dir.file("p.ana2"));
  OutputFile file;
  string name;
  EXPECT_EQ(open_numbered_file(con, stem, chosen, file, name, kUnitAnalysis, 0, 4, 0, 1,
                               [&](const string& made) {
                                 con.out << " Writing to " << made << "\n";
                               }),
            0);
  EXPECT_EQ(name, stem + "3");
  EXPECT_EQ(con.written(), " Writing to " + stem + "3\n No pre-existing version of file exists\n"
                       " New file: " + stem + "3\n");
  file.stream() << "ours\n";
  EXPECT_TRUE(close_new_file(con, file, name));
  EXPECT_EQ(dir.read("p.ana1"), "the other run's analysis\n");
  EXPECT_EQ(dir.read("p.ana3"), "ours\n");
  EXPECT_FALSE(dir.exists("elsewhere"));
  EXPECT_EQ(con.failed_outputs, 0);
}

// Another run put a file under the number meant while ours was written: ours takes the
// next free number when it is complete, and the close gives the caller that name.
TEST(OpenNumberedFile, TheCloseNamesTheNumberTakenWhenTheOneMeantWasTakenMeanwhile) {
  ScratchDir dir;
  ScriptedConsole con;
  const string stem = dir.file("p.PAN");
  OutputFile file;
  string name;
  ASSERT_EQ(open_numbered_file(con, stem, 1, file, name, kUnitPolyhedra, 0, 4, 0, 0,
                               [](const string&) {}),
            0);
  EXPECT_EQ(name, stem + "1");
  file.stream() << "ours\n";
  dir.write("p.PAN1", "the other run's\n");
  EXPECT_TRUE(close_numbered_file(con, file, name));
  EXPECT_EQ(name, stem + "2");
  EXPECT_EQ(dir.read("p.PAN1"), "the other run's\n");
  EXPECT_EQ(dir.read("p.PAN2"), "ours\n");
  EXPECT_EQ(con.written(), "");
}

// A numbered file that cannot be created: the caller's line, then the report; one failure.
TEST(OpenNumberedFile, ACreationFailureIsReportedAfterTheCallersLine) {
  ScratchDir dir;
  ScriptedConsole con;
  OutputFile file;
  string name;
  const string stem = dir.file("absent/p.ban");
  EXPECT_EQ(open_numbered_file(con, stem, 1, file, name, kUnitBondAngles, 0, 0, 0, 1,
                               [&](const string& made) { con.out << " Writing " << made << "\n"; }),
            1);
  EXPECT_EQ(con.written().rfind(" Writing " + stem + "1\n No pre-existing version of file exists\n"
                            " ** Error in open_new_file **\n I/O status (errno value, see errno(3)) = 2\n",
                            0),
            0u)
      << con.written();
  EXPECT_EQ(con.failed_outputs, 1);
  EXPECT_FALSE(file.is_open());
}

TEST(SetgF, PrefixAndLength) {
  const struct {
    std::optional<string> value;
    string prefix;  // before padding to 80
    int length;
  } cases[] = {
      {std::nullopt, "", 0},
      {string(""), "", 0},
      {string("/home/user/kadro/dt/"), "/home/user/kadro/dt/", 20},
      {string("/a b/"), "/a b/", 5},
      // Two adjacent blanks end the prefix.
      {string("/a  b/"), "/a  b/", 2},
      // No pair of blanks left in the 80-character text.
      {string(79, 'd'), string(79, 'd'), -1},
      {string(100, 'd'), string(80, 'd'), -1},
  };
  GfEnvironment env;
  for (const auto& c : cases) {
    env.set(c.value);
    string prefix = "old";
    int length = 99;
    setg_f(prefix, length);
    EXPECT_EQ(prefix, fixed(c.prefix, 80));
    EXPECT_EQ(length, c.length) << c.prefix;
  }
}

}  // namespace
}  // namespace kz
