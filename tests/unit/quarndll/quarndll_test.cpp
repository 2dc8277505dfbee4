// Tests of the stand-in library alone: blocks written as HDF5 (read back with h5py) and failures.
#include "quarndll/quarndll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "tests/unit/scratch_dir.h"

// HDF5 itself keeps 520 bytes when it fails to create a file on a full device (/dev/full
// below); the sanitizer build's leak check is told that the loss is HDF5's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libhdf5_serial.so\n"; }

namespace kz {
namespace {

// The file as h5py reads it (tests/oracle/h5_dump.py).
std::string h5py_dump(const std::string& file) {
  const std::string command = std::string("/usr/bin/python3 ") + KZ_SOURCE_DIR +
                              "/tests/oracle/h5_dump.py '" + file + "' 2>&1";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// A session as the program starts it: the package's name, 0 and 0.0.
void start_session() { QF_ACTIVATE_SESSION("quarn", 5, 0, 0.0f); }

// The length argument of a text.
int length(const std::string& text) { return static_cast<int>(text.size()); }

// One field of a block: its name, type text, value and the dimensions and size that go
// with it (a text: 1 and its length; a table: 1 and its count; one number: 0 and 0).
struct Field {
  std::string name;
  std::string type;
  const void* value;
  int ndims;
  int size;
};

Field text_field(const std::string& name, const std::string& text) {
  return {name, "string", text.data(), 1, length(text)};
}
template <class Real>
Field table_field(const std::string& name, const char* type, const std::vector<Real>& table) {
  return {name, type, table.data(), 1, static_cast<int>(table.size())};
}

// One block as the analysis program hands it over: the workspace assigned, the fields
// transferred in their order, the destination selected, the block put with status "new"
// (`fresh`) or blanks, the workspace released. The codes of the calls, in that order.
std::vector<int> put_block(const std::string& file, const std::vector<Field>& fields,
                           bool fresh) {
  std::vector<int> codes;
  codes.push_back(QF_ASSIGN_HANDLE("h_block", 7, "fields()", 8));
  for (const Field& f : fields)
    codes.push_back(QF_TRANSFER(f.name.data(), length(f.name), "<--", 3, f.type.data(),
                                length(f.type), f.value, f.ndims, f.size));
  codes.push_back(QF_SELECT_DESTINATION(file.data(), length(file), "Q2", 2));
  const int flag = 0;
  codes.push_back(QF_PUT("h_block", 7, "data", 4, flag, fresh ? "new" : "   ", 3,
                         "Data points", 11));
  codes.push_back(QF_RELEASE_HANDLE("h_block", 7));
  return codes;
}

// The texts of the analysis program's blocks, at their fixed lengths.
const std::string kFileField(80, ' ');
const std::string kXlabel = "r / Angstrom" + std::string(28, ' ');
const std::string kSpecNo = "0         ";
const std::string kUserName = "Theory              ";
const std::string kRunNo = "1         ";
const std::string kInstName = "ZARN    ";
const std::string kTitle = "abc.zarn" + std::string(72, ' ');
const std::string kTime = "05-MAR-2024 09:07:03";
const std::string kHistory = "Si-O  : Si O" + std::string(188, ' ');

// One block with the 24 fields of the analysis program's blocks: x holds three bin
// edges, y and e `y.size()` values, ut 30 user values (4.0 first, -1.5 last).
void write_block(const std::string& file, const std::string& ylabel_text, std::vector<float> y,
                 bool fresh) {
  const std::vector<float> x{0.0f, 0.5f, 1.0f};
  const std::vector<float> e(y.size(), 1.0f);
  std::vector<float> ut(30, 0.0f);
  ut[0] = 4.0f;
  ut[29] = -1.5f;
  const std::string ylabel = ylabel_text + std::string(40 - ylabel_text.size(), ' ');
  const int ntc = static_cast<int>(y.size());
  const int nut = 30;
  const int emode = 0;
  const float zero = 0.0f;
  const float run_duration = 0.25f;
  const std::vector<Field> fields = {
      text_field("h_block.file", kFileField),
      {"h_block.ntc", "int32", &ntc, 0, 0},
      table_field("h_block.x", "float32[]", x),
      table_field("h_block.y", "float32[]", y),
      table_field("h_block.e", "float32[]", e),
      text_field("h_block.xlabel", kXlabel),
      text_field("h_block.ylabel", ylabel),
      text_field("h_block.spec_no", kSpecNo),
      {"h_block.delta", "float32", &zero, 0, 0},
      text_field("h_block.user_name", kUserName),
      {"h_block.nut", "int32", &nut, 0, 0},
      table_field("h_block.ut", "float32[]", ut),
      text_field("h_block.run_no", kRunNo),
      {"h_block.emode", "int32", &emode, 0, 0},
      {"h_block.fi", "float32", &zero, 0, 0},
      {"h_block.l1", "float32", &zero, 0, 0},
      {"h_block.l2", "float32", &zero, 0, 0},
      {"h_block.efixed", "float32", &zero, 0, 0},
      {"h_block.twotheta", "float32", &zero, 0, 0},
      {"h_block.run_duration", "float32", &run_duration, 0, 0},
      text_field("h_block.inst_name", kInstName),
      text_field("h_block.title", kTitle),
      text_field("h_block.time", kTime),
      text_field("h_block.history", kHistory),
  };
  put_block(file, fields, fresh);
}

TEST(Quarndll, BlocksAreGroupsInOrderOfWritingWithEveryField) {
  ScratchDir dir;
  const std::string file = dir.file("abc.RDF");
  start_session();
  write_block(file, "first", {2.5f, 0.125f}, true);
  write_block(file, "second", {}, false);
  QF_DEACTIVATE_SESSION();
  std::string ut = "[4.0, ";
  for (int i = 0; i < 28; ++i) ut += "0.0, ";
  ut += "-1.5]";
  // The fields in their order of transfer (the group keeps it), texts at their sizes.
  const std::string first_block =
      "block000001 description=b'Data points'\n"
      "  file |S80 () b'" + std::string(80, ' ') + "'\n"
      "  ntc int32 () 2\n"
      "  x float32 (3,) [0.0, 0.5, 1.0]\n"
      "  y float32 (2,) [2.5, 0.125]\n"
      "  e float32 (2,) [1.0, 1.0]\n"
      "  xlabel |S40 () b'r / Angstrom" + std::string(28, ' ') + "'\n"
      "  ylabel |S40 () b'first" + std::string(35, ' ') + "'\n"
      "  spec_no |S10 () b'0         '\n"
      "  delta float32 () 0.0\n"
      "  user_name |S20 () b'Theory              '\n"
      "  nut int32 () 30\n"
      "  ut float32 (30,) " + ut + "\n"
      "  run_no |S10 () b'1         '\n"
      "  emode int32 () 0\n"
      "  fi float32 () 0.0\n"
      "  l1 float32 () 0.0\n"
      "  l2 float32 () 0.0\n"
      "  efixed float32 () 0.0\n"
      "  twotheta float32 () 0.0\n"
      "  run_duration float32 () 0.25\n"
      "  inst_name |S8 () b'ZARN    '\n"
      "  title |S80 () b'abc.zarn" + std::string(72, ' ') + "'\n"
      "  time |S20 () b'05-MAR-2024 09:07:03'\n"
      "  history |S200 () b'Si-O  : Si O" + std::string(188, ' ') + "'\n";
  const std::string dump = h5py_dump(file);
  ASSERT_EQ(dump.substr(0, first_block.size()), first_block);
  // The second block: appended, with no channels.
  const std::size_t second = dump.find("block000002 description=b'Data points'\n");
  ASSERT_NE(second, std::string::npos) << dump;
  EXPECT_NE(dump.find("  y float32 (0,) []\n", second), std::string::npos) << dump;
  EXPECT_NE(dump.find("  ylabel |S40 () b'second", second), std::string::npos) << dump;
  EXPECT_EQ(dump.find("block000003"), std::string::npos) << dump;

  // A new session whose first block is "new" replaces the file.
  start_session();
  write_block(file, "again", {1.0f, 2.0f}, true);
  QF_DEACTIVATE_SESSION();
  const std::string replaced = h5py_dump(file);
  EXPECT_NE(replaced.find("block000001"), std::string::npos) << replaced;
  EXPECT_EQ(replaced.find("block000002"), std::string::npos) << replaced;
  EXPECT_NE(replaced.find("b'again"), std::string::npos) << replaced;

  // A block without "new" creates a file that does not exist.
  const std::string other = dir.file("other.RDF");
  start_session();
  write_block(other, "appended", {1.0f, 2.0f}, false);
  QF_DEACTIVATE_SESSION();
  EXPECT_NE(h5py_dump(other).find("block000001 description=b'Data points'"), std::string::npos);
}

TEST(Quarndll, Float64FieldsAreKeptInDoublePrecision) {
  ScratchDir dir;
  const std::string file = dir.file("dp.RDF");
  // 0.1 has no exact single-precision value: the file must hold the double one.
  const std::vector<double> x{0.0, 0.1, 0.2}, y{0.1, 2.5}, ut{0.1, -1.5};
  const double delta = 0.1, zero = 0.0;
  const int ntc = 2;
  start_session();
  const std::vector<int> codes =
      put_block(file,
                {{"h_block.ntc", "int32", &ntc, 0, 0},
                 table_field("h_block.x", "float64[]", x),
                 table_field("h_block.y", "float64[]", y),
                 {"h_block.delta", "float64", &delta, 0, 0},
                 table_field("h_block.ut", "float64[]", ut),
                 {"h_block.fi", "float64", &zero, 0, 0}},
                true);
  QF_DEACTIVATE_SESSION();
  EXPECT_EQ(codes, std::vector<int>(codes.size(), 0));
  const std::string dump = h5py_dump(file);
  for (const char* line : {"  ntc int32 () 2\n", "  x float64 (3,) [0.0, 0.1, 0.2]\n",
                           "  y float64 (2,) [0.1, 2.5]\n", "  delta float64 () 0.1\n",
                           "  ut float64 (2,) [0.1, -1.5]\n", "  fi float64 () 0.0\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
}

TEST(Quarndll, EveryFailureReturnsNonZeroAndSaysWhichFileAndWhy) {
  ScratchDir dir;
  dir.write("text.RDF", "not a block file\n");
  // A FIFO opened for reading would wait for a writer for ever.
  ASSERT_EQ(mkfifo(dir.file("fifo.RDF").c_str(), 0600), 0);
  const int zero = 0;
  const int one = 1;
  const int ntc = 2;
  const float values[2] = {1.0f, 2.0f};
  // Calls of one block: assign, one transfer of `field` typed `type`, select, put.
  const auto block = [&](const std::string& file, const char* field, const char* type,
                         const char* status, bool assign) {
    std::vector<int> codes;
    if (assign) codes.push_back(QF_ASSIGN_HANDLE("h_block", 7, "fields()", 8));
    codes.push_back(QF_TRANSFER(field, static_cast<int>(std::strlen(field)), "<--", 3, type,
                                static_cast<int>(std::strlen(type)), values, one, ntc));
    const int length = static_cast<int>(file.size());
    codes.push_back(QF_SELECT_DESTINATION(file.c_str(), length, "Q2", 2));
    codes.push_back(QF_PUT("h_block", 7, "data", 4, zero, status, 3, "Data points", 11));
    return codes;
  };
  const struct {
    const char* what;
    std::string file;
    const char* field;
    const char* type;
    const char* status;
    bool assign;
    std::vector<int> failing;  // indices of the calls that must fail
    std::string cause;         // part of the last error line
  } cases[] = {
      {"destination not creatable", dir.file("missing/x.RDF"), "h_block.y", "float32[]", "new",
       true, {3}, "cannot create the file (No such file or directory)"},
      {"disk full", "/dev/full", "h_block.y", "float32[]", "new", true, {3},
       "No space left on device"},
      {"unknown field name", dir.file("a.RDF"), "h_block.why", "float32[]", "new", true,
       {1, 3}, "a transfer was refused: unknown field name \"h_block.why\""},
      {"unknown type text", dir.file("b.RDF"), "h_block.y", "float16[]", "new", true, {1, 3},
       "a transfer was refused: unknown type \"float16[]\""},
      {"put without a handle", dir.file("c.RDF"), "h_block.y", "float32[]", "new", false,
       {0, 2}, "no workspace variable \"h_block\" assigned"},
      {"append to a file of another kind", dir.file("text.RDF"), "h_block.y", "float32[]",
       "   ", true, {3}, "the file exists and is not an HDF5 file"},
      {"append to a FIFO", dir.file("fifo.RDF"), "h_block.y", "float32[]", "   ", true, {3},
       "cannot append: the name is not a regular file"},
  };
  for (const auto& c : cases) {
    start_session();
    testing::internal::CaptureStderr();
    const std::vector<int> codes = block(c.file, c.field, c.type, c.status, c.assign);
    const std::string errors = testing::internal::GetCapturedStderr();
    QF_DEACTIVATE_SESSION();
    std::vector<int> failing;
    for (std::size_t i = 0; i < codes.size(); ++i)
      if (codes[i] != 0) failing.push_back(static_cast<int>(i));
    EXPECT_EQ(failing, c.failing) << c.what;
    // One line per failing call, each beginning with the library's name.
    std::istringstream lines(errors);
    std::string line, last;
    std::size_t count = 0;
    while (std::getline(lines, line)) {
      EXPECT_EQ(line.rfind("quarndll: QF_", 0), 0u) << c.what << ": " << line;
      last = line;
      ++count;
    }
    EXPECT_EQ(count, c.failing.size()) << c.what << ":\n" << errors;
    EXPECT_EQ(last.rfind("quarndll: QF_PUT: file " + c.file + ": ", 0), 0u) << c.what << ": " << last;
    EXPECT_NE(last.find(c.cause), std::string::npos) << c.what << ": " << last;
  }
  // No refused block left a file behind, and the text file is untouched.
  for (const char* name : {"a.RDF", "b.RDF", "c.RDF"}) EXPECT_FALSE(dir.exists(name)) << name;
  EXPECT_EQ(dir.read("text.RDF"), "not a block file\n");
}

TEST(Quarndll, ABlockThatDoesNotFitOnTheDiskIsTakenOutAgain) {
  ScratchDir dir;
  const std::string file = dir.file("abc.RDF");
  start_session();
  write_block(file, "first", {2.5f, 0.125f}, true);
  // The disk fills up in the middle of the next block: files may grow by 4 KiB only.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = std::filesystem::file_size(file) + 4096;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  testing::internal::CaptureStderr();
  write_block(file, "second", std::vector<float>(100000, 1.0f), false);
  const std::string errors = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  QF_DEACTIVATE_SESSION();
  EXPECT_EQ(errors.rfind("quarndll: QF_PUT: file " + file +
                             ": cannot write the field y of block000002",
                         0),
            0u)
      << errors;
  EXPECT_NE(errors.find("(File too large); the block is not in the file\n"), std::string::npos)
      << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  // The first block is whole and the second is not there.
  const std::string dump = h5py_dump(file);
  EXPECT_NE(dump.find("block000001 description=b'Data points'"), std::string::npos) << dump;
  EXPECT_NE(dump.find("  y float32 (2,) [2.5, 0.125]"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("block000002"), std::string::npos) << dump;
}

}  // namespace
}  // namespace kz
