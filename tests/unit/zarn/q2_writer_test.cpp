// Tests of the intermediate-file writer against a recording double of the library.
#include "analysis/q2_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/unit/zarn/recording_quarn_library.h"

namespace kz {
namespace {

// The arguments of one block; the defaults are a two-point block of the analysis program.
struct BlockArgs {
  std::string q2file = "abc.RDF";
  std::string filefield;
  std::string xlabel = "r / Angstrom";
  std::string ylabel = "   RDF n1-2(r) / atoms per Angstrom";
  std::string user_name = "Theory";
  std::string inst_name = "ZARN";
  std::string title = "abc.zarn :  Maximum reliable r =";
  std::string time = "05-MAR-2024 09:07:03";
  std::string history = "Si-O  : Si O";
  std::vector<float> x{0.0f, 0.5f, 1.0f};
  std::vector<float> y{2.5f, 0.0f, 0.0f};
  std::vector<float> e{1.0f, 1.0f, 1.0f};
  std::vector<float> ut = std::vector<float>(30, 0.0f);
  int ntc = 2, nx = 3, nut = 30, ispec_no = 0, irun_no = 1, inew = 1, debug = 0;
};

bool write(std::ostream& out, QuarnLibrary& lib, const BlockArgs& a) {
  return write_q2int_ng(out, lib, a.q2file, a.filefield, a.xlabel, a.ylabel, a.user_name,
                        a.inst_name, a.title, a.time, a.history, a.x, a.y, a.e, a.ut, 0, 0, 0, 0, 0,
                        0, 0, a.ntc, a.nx, a.nut, 0, a.ispec_no, a.irun_no, a.inew, a.debug, 12345);
}

bool write_dp(std::ostream& out, QuarnLibrary& lib, const BlockArgs& a) {
  const auto wide = [](const std::vector<float>& v) {
    return std::vector<double>(v.begin(), v.end());
  };
  return write_q2int_ng_dp(out, lib, a.q2file, a.filefield, a.xlabel, a.ylabel, a.user_name,
                           a.inst_name, a.title, a.time, a.history, wide(a.x), wide(a.y), wide(a.e),
                           wide(a.ut), 0, 0, 0, 0, 0, 0, 0, a.ntc, a.nx, a.nut, 0, a.ispec_no,
                           a.irun_no, a.inew, a.debug, 12345);
}

TEST(WriteQ2intNg, DebugEchoesFourteenLinesBeforeTheFirstLibraryCall) {
  BlockArgs args;
  args.debug = 1;
  std::ostringstream out;
  RecordingQuarnLibrary lib;
  lib.console = &out;
  write(out, lib, args);
  const std::string expected =
      " **write_q2int_ng**\n"
      " q2file = abc.RDF\n"
      " filefield = \n"
      " xlabel = r / Angstrom                            \n"
      " ylabel =    RDF n1-2(r) / atoms per Angstrom     \n"
      " user_name,inst_name = Theory              ZARN    \n"
      " title = abc.zarn :  Maximum reliable r =\n"
      " time = 05-MAR-2024 09:07:03\n"
      " history = Si-O  : Si O\n"
      " ispec_no = 0\n"
      " irun_no = 1\n"
      " **write_q2int_ng** (1)\n"
      " **write_q2int_ng** (2)\n"
      " **write_q2int_ng** (3)\n";
  EXPECT_EQ(lib.console_at_first_call, expected);
  EXPECT_EQ(out.str(), expected);  // nothing after the library calls

  // The twin echoes the same words, its own name included.
  std::ostringstream out_dp;
  RecordingQuarnLibrary lib_dp;
  write_dp(out_dp, lib_dp, args);
  EXPECT_EQ(out_dp.str(), expected);
}

TEST(WriteQ2intNg, TransfersTheFieldsInOrderThenSelectsPutsAndReleases) {
  BlockArgs args;
  std::ostringstream out;
  RecordingQuarnLibrary lib;
  write(out, lib, args);
  EXPECT_EQ(out.str(), "");  // debug 0 prints nothing
  const std::vector<std::string> expected = {
      "assign h_block fields()",
      "transfer h_block.file <-- string 1 80",
      "transfer h_block.ntc <-- int32 0 0",
      "transfer h_block.x <-- float32[] 1 3",
      "transfer h_block.y <-- float32[] 1 2",
      "transfer h_block.e <-- float32[] 1 2",
      "transfer h_block.xlabel <-- string 1 40",
      "transfer h_block.ylabel <-- string 1 40",
      "transfer h_block.spec_no <-- string 1 10",
      "transfer h_block.delta <-- float32 0 0",
      "transfer h_block.user_name <-- string 1 20",
      "transfer h_block.nut <-- int32 0 0",
      "transfer h_block.ut <-- float32[] 1 30",
      "transfer h_block.run_no <-- string 1 10",
      "transfer h_block.emode <-- int32 0 0",
      "transfer h_block.fi <-- float32 0 0",
      "transfer h_block.l1 <-- float32 0 0",
      "transfer h_block.l2 <-- float32 0 0",
      "transfer h_block.efixed <-- float32 0 0",
      "transfer h_block.twotheta <-- float32 0 0",
      "transfer h_block.run_duration <-- float32 0 0",
      "transfer h_block.inst_name <-- string 1 8",
      "transfer h_block.title <-- string 1 80",
      "transfer h_block.time <-- string 1 20",
      "transfer h_block.history <-- string 1 200",
      "select [abc.RDF" + std::string(193, ' ') + "] Q2",
      "put h_block data 0 [new] Data points",
      "release h_block",
  };
  EXPECT_EQ(lib.calls, expected);
  // Values as passed: texts at their fixed lengths, numbers and tables by reference.
  EXPECT_EQ(lib.value("h_block.title"), args.title + std::string(80 - args.title.size(), ' '));
  EXPECT_EQ(lib.value("h_block.history"), "Si-O  : Si O" + std::string(188, ' '));
  EXPECT_EQ(lib.table<float>("h_block.x"), args.x);
  EXPECT_EQ(lib.table<float>("h_block.y"), (std::vector<float>{2.5f, 0.0f}));
  EXPECT_EQ(lib.table<int>("h_block.ntc"), std::vector<int>{2});
  EXPECT_EQ(lib.table<float>("h_block.delta"), std::vector<float>{0.0f});
}

TEST(WriteQ2intNg, NumbersBecomeTenCharacterTextsFromColumnOne) {
  const struct {
    int number;
    std::string text;
  } cases[] = {
      {0, "0         "},
      {-12, "-12       "},
      {1234567890, "1234567890"},
      {-1234567890, "**********"},  // eleven characters do not fit
  };
  for (const auto& c : cases) {
    BlockArgs args;
    args.ispec_no = c.number;
    args.irun_no = c.number;
    std::ostringstream out;
    RecordingQuarnLibrary lib;
    write(out, lib, args);
    EXPECT_EQ(lib.value("h_block.spec_no"), c.text) << c.number;
    EXPECT_EQ(lib.value("h_block.run_no"), c.text) << c.number;
  }
}

TEST(WriteQ2intNg, StatusNewOnlyForInewOne) {
  for (const int inew : {1, 0, 2, -1}) {
    BlockArgs args;
    args.inew = inew;
    std::ostringstream out;
    RecordingQuarnLibrary lib;
    write(out, lib, args);
    EXPECT_EQ(lib.calls.at(26),
              std::string("put h_block data 0 [") + (inew == 1 ? "new" : "   ") + "] Data points")
        << inew;
  }
}

TEST(WriteQ2intNg, CountsAreSentAsGivenButNeverBeyondATable) {
  BlockArgs args;
  args.ntc = 0;  // no channels: y and e go with size 0, x keeps its count
  args.nx = 5;   // more than x holds: only what it holds is passed
  std::ostringstream out;
  RecordingQuarnLibrary lib;
  write(out, lib, args);
  EXPECT_EQ(lib.calls.at(3), "transfer h_block.x <-- float32[] 1 3");
  EXPECT_EQ(lib.calls.at(4), "transfer h_block.y <-- float32[] 1 0");
  EXPECT_EQ(lib.calls.at(5), "transfer h_block.e <-- float32[] 1 0");
}

// The result says whether every call of the library returned 0; a failed call does not
// keep the writer from making the calls after it.
TEST(WriteQ2intNg, TrueOnlyWhenEveryCallSucceeded) {
  const struct {
    const char* call;
    int at;
  } cases[] = {{"", 1},       {"assign", 1}, {"transfer", 1}, {"transfer", 24},
               {"select", 1}, {"put", 1},    {"release", 1}};
  for (const auto& c : cases) {
    for (const bool twin : {false, true}) {
      BlockArgs args;
      std::ostringstream out;
      RecordingQuarnLibrary lib;
      lib.fail_call = c.call;
      lib.fail_at = c.at;
      const bool done = twin ? write_dp(out, lib, args) : write(out, lib, args);
      EXPECT_EQ(done, std::string(c.call).empty()) << c.call << " " << c.at << " " << twin;
      EXPECT_EQ(lib.calls.size(), 28u) << c.call << " " << c.at;
    }
  }
}

TEST(WriteQ2intNgDp, SendsFloat64WhereTheSinglePrecisionWriterSendsFloat32) {
  BlockArgs args;
  std::ostringstream out;
  RecordingQuarnLibrary single, twin;
  write(out, single, args);
  write_dp(out, twin, args);
  std::vector<std::string> expected = single.calls;
  for (std::string& call : expected) {
    const std::size_t at = call.find("float32");
    if (at != std::string::npos) call.replace(at, 7, "float64");
  }
  EXPECT_EQ(twin.calls, expected);
  EXPECT_EQ(twin.table<double>("h_block.x"), (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(twin.value("h_block.title"), single.value("h_block.title"));
}

}  // namespace
}  // namespace kz
