// The line-feed fix-up of CIF files and the record inquiry, on temporary copies.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "Model/run_stop.h"
#include "converter/cif_fixup.h"
#include "converter/cif_records.h"
#include "tests/unit/scratch_dir.h"

namespace kz {
namespace {

std::vector<std::string> records_of(const std::string& path) {
  std::vector<std::string> r;
  EXPECT_TRUE(read_records(path, r));
  return r;
}

// Runs modpcfile on `name` in `dir`; returns the console.
std::string fix_up(const ScratchDir& dir, const std::string& name, int print_level, int& nlen) {
  std::istringstream in;
  std::ostringstream out;
  Console con{in, out};
  nlen = static_cast<int>(dir.file(name).size());
  modpcfile(con, dir.file(name), nlen, print_level);
  return out.str();
}

std::size_t entries(const ScratchDir& dir) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++n;
  }
  return n;
}

TEST(CifRecords, LineEnds) {
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<std::string> records;
  };
  const Row rows[] = {
      {"line feeds", "ab\ncd\ne", {"ab", "cd", "e"}},
      {"trailing line feed", "ab\ncd\n", {"ab", "cd"}},
      {"double line feed", "ab\n\ncd\n", {"ab", "", "cd"}},
      {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"CR LF file keeps bare line feeds inside its records", "ab\ncd\r\ne", {"ab\ncd", "e"}},
      {"empty", "", {}},
  };
  ScratchDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    dir.write("r.cif", row.bytes);
    EXPECT_EQ(records_of(dir.file("r.cif")), row.records);
  }
}

TEST(CifFixup, FileWithoutLineFeedsInRecordsIsNotWritten) {
  ScratchDir dir;
  dir.write("a.cif", "ab\ncd\ne");
  struct stat before {};
  ASSERT_EQ(::stat(dir.file("a.cif").c_str(), &before), 0);
  int nlen = 0;
  const std::string console = fix_up(dir, "a.cif", 1, nlen);
  EXPECT_EQ(console,
            " modpcfile: Maximum record length of file = 2\n"
            " modpcfile: Number of records in input file = 3\n"
            " modpcfile2: No modification required\n");
  struct stat after {};
  ASSERT_EQ(::stat(dir.file("a.cif").c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(dir.read("a.cif"), "ab\ncd\ne");
  // At print level 0 only the record count is shown.
  EXPECT_EQ(fix_up(dir, "a.cif", 0, nlen), " modpcfile: Number of records in input file = 3\n");
}

TEST(CifFixup, RecordsHoldingLineFeedsAreSplit) {
  struct Row {
    const char* what;
    std::string bytes;
    std::string rewritten;
    int announced;
    std::string echo;  // console after the "New file" line, print level 1
  };
  const Row rows[] = {
      {"ab LF cd LF e", "ab\ncd\ne\r\n", "ab\r\ncd\r\ne\r\n", 3, ""},
      {"line feed in the buffer's last position", "ab\ncd\n\r\n", "ab\r\ncd\r\n\r\n", 3, "\n"},
      {"line feed before the blank fill", "ab\n\r\nlonger\r\n", "ab\r\n\r\nlonger\r\n", 3, ""},
      {"double line feed", "ab\n\ncd\r\n", "ab\r\n\r\ncd\r\n", 3, "\n"},
      {"letter, blanks and a TAB", "a  \t\ncd\r\n", "a\r\ncd\r\n", 2, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchDir dir;
    dir.write("p.cif", row.bytes);
    ::chmod(dir.file("p.cif").c_str(), 0640);
    int nlen = 0;
    const std::string console = fix_up(dir, "p.cif", 1, nlen);
    EXPECT_EQ(dir.read("p.cif"), row.rewritten);
    EXPECT_EQ(entries(dir), 1u);  // no temporary file left
    struct stat st {};
    ::stat(dir.file("p.cif").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    const std::string full = dir.file("p.cif");
    const std::string tail = " modpcfile2: Number of records in output file = " +
                             std::to_string(row.announced) +
                             "\n modpcfile2: File is of PC type\n modpcfile2: Creating file " +
                             full + "\n File found : " + full + "\n New file: " + full + "\n" +
                             row.echo;
    ASSERT_GE(console.size(), tail.size());
    EXPECT_EQ(console.substr(console.size() - tail.size()), tail);
    EXPECT_EQ(records_of(dir.file("p.cif")).size(), static_cast<std::size_t>(row.announced));
  }
}

TEST(CifFixup, PrintLevelTwoEchoesPartsWithTheirFill) {
  ScratchDir dir;
  dir.write("p.cif", "ab\ncd\r\nlonger\r\n");
  int nlen = 0;
  const std::string console = fix_up(dir, "p.cif", 2, nlen);
  EXPECT_NE(console.find("\n ab\n cd \n longer\n"), std::string::npos) << console;
}

TEST(CifFixup, SemicolonCutsTheName) {
  ScratchDir dir;
  // The whole name is measured; the cut name is fixed up.
  dir.write("abc;2.cif", "ab\ncd\r\n");
  dir.write("abc", "ab\ncd\r\n");
  int nlen = 0;
  // The cut name is checked without a console line of its own.
  EXPECT_EQ(fix_up(dir, "abc;2.cif", 0, nlen),
            " modpcfile: Number of records in input file = 1\n");
  EXPECT_EQ(nlen, static_cast<int>(dir.file("abc").size()));
  EXPECT_EQ(dir.read("abc"), "ab\r\ncd\r\n");
  EXPECT_EQ(dir.read("abc;2.cif"), "ab\ncd\r\n");
}

TEST(CifFixup, SemicolonRewriteKeepsEveryRecordOfTheCutFile) {
  ScratchDir dir;
  // The whole name's file is shorter in records and in length than the cut name's.
  dir.write("abc;2.cif", "x\n");
  dir.write("abc", "ab\ncd\r\na much longer record\r\nlast\r\n");
  int nlen = 0;
  const std::string console = fix_up(dir, "abc;2.cif", 1, nlen);
  EXPECT_EQ(dir.read("abc"), "ab\r\ncd\r\na much longer record\r\nlast\r\n");
  EXPECT_NE(console.find(" modpcfile2: Number of records in output file = 4\n"),
            std::string::npos)
      << console;
}

TEST(CifFixup, SemicolonNamingAMissingFileStops) {
  ScratchDir dir;
  dir.write("abc;2.cif", "x\n");
  int nlen = 0;
  try {
    fix_up(dir, "abc;2.cif", 1, nlen);
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.status, kExitError);
  }
}

// A rewrite that cannot be completed leaves the original as it was and stops the run.
void expect_original_kept(const ScratchDir& dir, const std::string& original) {
  EXPECT_EQ(dir.read("p.cif"), original);
  EXPECT_EQ(entries(dir), 1u);
}

// Runs the fix-up where no file may grow beyond 8 bytes and exits with the run's status.
[[noreturn]] void fix_up_with_size_limit(const ScratchDir& dir) {
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit {};
  limit.rlim_cur = 8;
  limit.rlim_max = 8;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  int nlen = 0;
  try {
    fix_up(dir, "p.cif", 1, nlen);
  } catch (const ProgramStop& stop) {
    std::_Exit(stop.status);
  }
  std::_Exit(0);
}

TEST(CifFixupDeathTest, WriteFailureKeepsOriginal) {
  ScratchDir dir;
  const std::string original = "line one of the file\nline two of the file\r\n";
  dir.write("p.cif", original);
  // A file-size limit makes the writes of the new file fail (for root as well).
  EXPECT_EXIT(fix_up_with_size_limit(dir), ::testing::ExitedWithCode(kExitError), "");
  expect_original_kept(dir, original);
}

TEST(CifFixup, ReadOnlyDirectoryKeepsOriginal) {
  if (::geteuid() == 0) GTEST_SKIP() << "a read-only directory does not stop root";
  ScratchDir dir;
  const std::string original = "ab\ncd\r\n";
  dir.write("p.cif", original);
  ::chmod(dir.path().c_str(), 0555);
  int nlen = 0;
  std::string console;
  try {
    console = fix_up(dir, "p.cif", 1, nlen);
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.status, kExitError);
  }
  ::chmod(dir.path().c_str(), 0755);
  expect_original_kept(dir, original);
}

TEST(CifInquiry, CountsAndLongRecordWarning) {
  ScratchDir dir;
  dir.write("l.cif", "a\n" + std::string(200000, 'x') + "\n\n");
  std::ostringstream out;
  int nrec = 0, maxlen = 0;
  inqfilerec(out, dir.file("l.cif"), 1, nrec, maxlen);
  EXPECT_EQ(nrec, 3);
  EXPECT_EQ(maxlen, 200000);
  EXPECT_EQ(out.str(),
            " inqfilerec: Number of records in file = 3\n"
            " inqfilerec: Maximum record length = 200000\n"
            " **WARNING** Excessively long record(s) encountered\n");
  std::ostringstream quiet;
  inqfilerec(quiet, dir.file("l.cif"), 0, nrec, maxlen);
  EXPECT_EQ(quiet.str(), "");
  EXPECT_EQ(maxlen, 200000);
}

}  // namespace
}  // namespace kz
