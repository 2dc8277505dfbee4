// The line-feed fix-up of CIF files and the record inquiry, on temporary copies.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>

#include "Model/run_stop.h"
#include "converter/cif_fixup.h"
#include "converter/cif_records.h"
#include "tests/unit/cif_records_of.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

using namespace std::string_literals;

std::vector<std::string> records_of(const std::string& path) {
  CifRecords r;
  std::ostringstream out;
  EXPECT_TRUE(read_records(out, path, r));
  return texts_of(r);
}

// Runs modpcfile on `name` in `dir`; returns the console.
std::string fix_up(const ScratchDir& dir, const std::string& name, int print_level, int& nlen) {
  ScriptedConsole con;
  nlen = static_cast<int>(dir.file(name).size());
  modpcfile(con, dir.file(name), nlen, print_level);
  return con.written();
}

std::size_t entries(const ScratchDir& dir) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++n;
  }
  return n;
}

// Runs the fix-up on records given directly, for the file `name` in `dir`; returns the
// console.
std::string fix_up_given(const ScratchDir& dir, const std::string& name,
                         const std::vector<std::string>& records, int maxlen, int print_level) {
  ScriptedConsole con;
  fix_up_records(con, dir.file(name), cif_records_of(records), maxlen, print_level);
  return con.written();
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
      {"CR LF: the CR stays in the record", "ab\r\ncd\r\n", {"ab\r", "cd\r"}},
      {"mixed line ends", "ab\ncd\r\ne", {"ab", "cd\r", "e"}},
      {"lone CR inside a record", "a\rb\n", {"a\rb"}},
      {"empty", "", {}},
  };
  ScratchDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    dir.write("r.cif", row.bytes);
    EXPECT_EQ(records_of(dir.file("r.cif")), row.records);
  }
}

// The compact store gives back every record as it was given, whatever its length (the
// length's bytes change at 128 and 16384 characters) and bytes, from wherever a walk
// starts (a position is kept every 64 records) and after the records are cut.
TEST(CifRecords, HeldRecordsComeBackWhole) {
  std::vector<std::string> texts;
  for (const std::size_t length : {0, 1, 127, 128, 129, 16383, 16384, 300000}) {
    texts.push_back(std::string(length, 'x'));
  }
  texts.push_back("a\nb\rc\0d\x80\xff"s);
  for (int i = 0; texts.size() < 200; ++i) {
    texts.push_back(std::string(static_cast<std::size_t>(i % 5), static_cast<char>('a' + i % 26)));
  }
  const CifRecords records = cif_records_of(texts);
  ASSERT_EQ(records.size(), texts.size());
  EXPECT_EQ(texts_of(records), texts);

  const std::pair<std::size_t, std::size_t> walks[] = {{1, 1}, {64, 66}, {65, 65}, {129, 200},
                                                       {150, 400}, {0, 3}, {7, 6}};
  for (const auto& [first, last] : walks) {
    std::vector<std::string> seen;
    std::size_t expected = std::max<std::size_t>(first, 1);
    records.for_each(first, last, [&](std::size_t r, std::string_view text) {
      EXPECT_EQ(r, expected++);
      seen.emplace_back(text);
      return true;
    });
    const std::size_t to = std::min(last, texts.size());
    const std::size_t from = std::max<std::size_t>(first, 1);
    const std::vector<std::string> wanted =
        from > to ? std::vector<std::string>{}
                  : std::vector<std::string>(texts.begin() + static_cast<long>(from - 1),
                                             texts.begin() + static_cast<long>(to));
    EXPECT_EQ(seen, wanted) << first << ".." << last;
  }

  for (const std::size_t keep : {0, 1, 64, 65, 129, 200, 201}) {
    CifRecords cut = records;
    cut.truncate(keep);
    const std::size_t n = std::min(keep, texts.size());
    EXPECT_EQ(texts_of(cut), std::vector<std::string>(texts.begin(), texts.begin() + n)) << keep;
    cut.push_back("after");
    EXPECT_EQ(texts_of(cut).back(), "after") << keep;
  }

  CifRecords blanked = cif_records_of({"a\rb\r", std::string(13, '\r'), "\r"});
  blanked.replace('\r', ' ');
  EXPECT_EQ(texts_of(blanked), (std::vector<std::string>{"a b ", std::string(13, ' '), " "}));
}

// Records end at line feeds, so no file's own records call for a rewrite: whatever its
// line ends, blanks, TABs or NULs, the file stays as it is (same bytes, same inode).
TEST(CifFixup, NoFileIsRewritten) {
  struct Row {
    const char* what;
    std::string bytes;
    std::string console;  // print level 1
  };
  const Row rows[] = {
      {"line feeds", "ab\ncd\ne",
       " modpcfile: Maximum record length of file = 2\n"
       " modpcfile: Number of records in input file = 3\n"
       " modpcfile2: No modification required\n"},
      {"line feeds and one CR LF, trailing blanks and a TAB",
       "data_x  \n_cell_length_a 5.64\t\r\nloop_\n",
       " modpcfile: Maximum record length of file = 21\n"
       " modpcfile: Number of records in input file = 3\n"
       " modpcfile2: No modification required\n"},
      {"CR LF only, NUL bytes, no last line end", "ab\r\n\0\0c \r\nd"s,
       " modpcfile: Maximum record length of file = 5\n"
       " modpcfile: Number of records in input file = 3\n"
       " modpcfile2: No modification required\n"},
      {"empty", "",
       " modpcfile: Maximum record length of file = 0\n"
       " modpcfile: Number of records in input file = 0\n"
       " modpcfile2: No modification required\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchDir dir;
    dir.write("a.cif", row.bytes);
    struct stat before {};
    ASSERT_EQ(::stat(dir.file("a.cif").c_str(), &before), 0);
    int nlen = 0;
    EXPECT_EQ(fix_up(dir, "a.cif", 1, nlen), row.console);
    struct stat after {};
    ASSERT_EQ(::stat(dir.file("a.cif").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(dir.read("a.cif"), row.bytes);
    EXPECT_EQ(entries(dir), 1u);
  }
  // At print level 0 only the record count is shown.
  ScratchDir dir;
  dir.write("a.cif", "ab\ncd\ne");
  int nlen = 0;
  EXPECT_EQ(fix_up(dir, "a.cif", 0, nlen), " modpcfile: Number of records in input file = 3\n");
}

// The splitting, on records that hold line feeds (as a reader that ends records elsewhere
// would deliver them).
TEST(CifFixup, RecordsHoldingLineFeedsAreSplit) {
  struct Row {
    const char* what;
    std::vector<std::string> records;
    std::string rewritten;
    int announced;
    std::string echo;  // console after the "New file" line, print level 1
  };
  const Row rows[] = {
      {"ab LF cd LF e", {"ab\ncd\ne"}, "ab\ncd\ne\n", 3, ""},
      {"line feed in the buffer's last position", {"ab\ncd\n"}, "ab\ncd\n\n", 3, "\n"},
      {"line feed before the blank fill", {"ab\n", "longer"}, "ab\n\nlonger\n", 3, ""},
      {"double line feed", {"ab\n\ncd"}, "ab\n\ncd\n", 3, "\n"},
      {"letter, blanks and a TAB", {"a  \t\ncd"}, "a\ncd\n", 2, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchDir dir;
    dir.write("p.cif", "old contents\n");
    ::chmod(dir.file("p.cif").c_str(), 0640);
    std::size_t maxlen = 0;
    for (const std::string& r : row.records) maxlen = std::max(maxlen, r.size());
    const std::string console =
        fix_up_given(dir, "p.cif", row.records, static_cast<int>(maxlen), 1);
    EXPECT_EQ(dir.read("p.cif"), row.rewritten);
    EXPECT_EQ(entries(dir), 1u);  // no temporary file left
    struct stat st {};
    ::stat(dir.file("p.cif").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    const std::string full = dir.file("p.cif");
    EXPECT_EQ(console, " modpcfile2: Number of records in output file = " +
                           std::to_string(row.announced) +
                           "\n modpcfile2: File is of PC type\n modpcfile2: Creating file " +
                           full + "\n File found : " + full + "\n New file: " + full + "\n" +
                           row.echo);
    EXPECT_EQ(records_of(dir.file("p.cif")).size(), static_cast<std::size_t>(row.announced));
  }
}

TEST(CifFixup, PrintLevelTwoEchoesPartsWithTheirFill) {
  ScratchDir dir;
  dir.write("p.cif", "x\n");
  const std::string console = fix_up_given(dir, "p.cif", {"ab\ncd", "longer"}, 6, 2);
  EXPECT_NE(console.find("\n ab\n cd \n longer\n"), std::string::npos) << console;
}

// A symbolic link is followed: the file it names is rewritten, the link stays a link.
TEST(CifFixup, RewriteThroughALinkKeepsTheLink) {
  ScratchDir dir;
  dir.write("p.cif", "x\n");
  ASSERT_EQ(::symlink("p.cif", dir.file("link.cif").c_str()), 0);
  fix_up_given(dir, "link.cif", {"ab\ncd"}, 5, 0);
  EXPECT_EQ(dir.read("p.cif"), "ab\ncd\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.cif")));
  EXPECT_EQ(entries(dir), 2u);
}

// With the ';' rule the whole name is measured and the cut name's file goes through the
// fix-up, which leaves it as it is, whatever it holds.
TEST(CifFixup, SemicolonCutsTheName) {
  ScratchDir dir;
  const std::string abc = "data_abc\r\n_cell_length_a 5.64  \n\0\0# note \t\r\nend"s;
  dir.write("abc;2.cif", "x\n");
  dir.write("abc", abc);
  int nlen = 0;
  // The cut name is checked without a console line of its own.
  EXPECT_EQ(fix_up(dir, "abc;2.cif", 0, nlen),
            " modpcfile: Number of records in input file = 1\n");
  EXPECT_EQ(nlen, static_cast<int>(dir.file("abc").size()));
  EXPECT_EQ(dir.read("abc"), abc);
  EXPECT_EQ(dir.read("abc;2.cif"), "x\n");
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

const std::vector<std::string> kSplitRecords = {"line one of the file\nline two of the file"};

// Runs the fix-up where no file may grow beyond 8 bytes and exits with the run's status.
[[noreturn]] void fix_up_with_size_limit(const ScratchDir& dir) {
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit {};
  limit.rlim_cur = 8;
  limit.rlim_max = 8;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  try {
    fix_up_given(dir, "p.cif", kSplitRecords, 41, 1);
  } catch (const ProgramStop& stop) {
    std::_Exit(stop.status);
  }
  std::_Exit(0);
}

TEST(CifFixupDeathTest, WriteFailureKeepsOriginal) {
  ScratchDir dir;
  const std::string original = "the original\n";
  dir.write("p.cif", original);
  // A file-size limit makes the writes of the new file fail (for root as well).
  EXPECT_EXIT(fix_up_with_size_limit(dir), ::testing::ExitedWithCode(kExitError), "");
  expect_original_kept(dir, original);
}

TEST(CifFixup, ReadOnlyDirectoryKeepsOriginal) {
  if (::geteuid() == 0) GTEST_SKIP() << "a read-only directory does not stop root";
  ScratchDir dir;
  const std::string original = "the original\n";
  dir.write("p.cif", original);
  ::chmod(dir.path().c_str(), 0555);
  try {
    fix_up_given(dir, "p.cif", kSplitRecords, 41, 1);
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
