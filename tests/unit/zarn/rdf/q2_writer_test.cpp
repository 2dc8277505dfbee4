// Tests of the intermediate-file writer against a recording double of the library.
#include "analysis/rdf/q2_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/unit/zarn/recording_quarn_library.h"

namespace kz {
namespace {

// A two-point block of the analysis program.
Q2Block<float> two_point_block() {
  Q2Block<float> b;
  b.q2file = "abc.RDF";
  b.xlabel = "r / Angstrom";
  b.ylabel = "   RDF n1-2(r) / atoms per Angstrom";
  b.user_name = "Theory";
  b.inst_name = "ZARN";
  b.title = "abc.zarn :  Maximum reliable r =";
  b.time = "05-MAR-2024 09:07:03";
  b.history = "Si-O  : Si O";
  b.x = {0.0f, 0.5f, 1.0f};
  b.y = {2.5f, 0.0f, 0.0f};
  b.e = {1.0f, 1.0f, 1.0f};
  b.ut = std::vector<float>(30, 0.0f);
  b.ntc = 2;
  b.nx = 3;
  b.nut = 30;
  b.irun_no = 1;
  b.inew = 1;
  return b;
}

bool write(std::ostream& out, QuarnLibrary& lib, const Q2Block<float>& b) {
  return write_q2int_ng(out, lib, b);
}

// The same block for the double-precision twin: every real widened.
bool write_dp(std::ostream& out, QuarnLibrary& lib, const Q2Block<float>& b) {
  const auto wide = [](const std::vector<float>& v) {
    return std::vector<double>(v.begin(), v.end());
  };
  Q2Block<double> d;
  d.q2file = b.q2file;
  d.filefield = b.filefield;
  d.xlabel = b.xlabel;
  d.ylabel = b.ylabel;
  d.user_name = b.user_name;
  d.inst_name = b.inst_name;
  d.title = b.title;
  d.time = b.time;
  d.history = b.history;
  d.x = wide(b.x);
  d.y = wide(b.y);
  d.e = wide(b.e);
  d.ut = wide(b.ut);
  d.delta = b.delta;
  d.fi = b.fi;
  d.l1 = b.l1;
  d.l2 = b.l2;
  d.efixed = b.efixed;
  d.twotheta = b.twotheta;
  d.run_duration = b.run_duration;
  d.ntc = b.ntc;
  d.nx = b.nx;
  d.nut = b.nut;
  d.emode = b.emode;
  d.ispec_no = b.ispec_no;
  d.irun_no = b.irun_no;
  d.inew = b.inew;
  d.debug = b.debug;
  return write_q2int_ng_dp(out, lib, d);
}

TEST(WriteQ2intNg, DebugEchoesFourteenLinesBeforeTheFirstLibraryCall) {
  Q2Block<float> block = two_point_block();
  block.debug = 1;
  std::ostringstream out;
  RecordingQuarnLibrary lib;
  lib.console = &out;
  write(out, lib, block);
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
  write_dp(out_dp, lib_dp, block);
  EXPECT_EQ(out_dp.str(), expected);
}

TEST(WriteQ2intNg, TransfersTheFieldsInOrderThenSelectsPutsAndReleases) {
  Q2Block<float> block = two_point_block();
  std::ostringstream out;
  RecordingQuarnLibrary lib;
  write(out, lib, block);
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
  EXPECT_EQ(lib.value("h_block.title"), block.title + std::string(80 - block.title.size(), ' '));
  EXPECT_EQ(lib.value("h_block.history"), "Si-O  : Si O" + std::string(188, ' '));
  EXPECT_EQ(lib.table<float>("h_block.x"), block.x);
  EXPECT_EQ(lib.table<float>("h_block.y"), (std::vector<float>{2.5f, 0.0f}));
  EXPECT_EQ(lib.table<int>("h_block.ntc"), std::vector<int>{2});
  EXPECT_EQ(lib.table<float>("h_block.delta"), std::vector<float>{0.0f});
}

// Each number of the block reaches the field of its own name, in either precision.
TEST(WriteQ2intNg, EachNumberGoesToItsOwnField) {
  Q2Block<float> block = two_point_block();
  const struct {
    const char* field;
    float Q2Block<float>::*member;
  } reals[] = {{"h_block.delta", &Q2Block<float>::delta},
               {"h_block.fi", &Q2Block<float>::fi},
               {"h_block.l1", &Q2Block<float>::l1},
               {"h_block.l2", &Q2Block<float>::l2},
               {"h_block.efixed", &Q2Block<float>::efixed},
               {"h_block.twotheta", &Q2Block<float>::twotheta},
               {"h_block.run_duration", &Q2Block<float>::run_duration}};
  float value = 1.5f;
  for (const auto& r : reals) {
    block.*r.member = value;
    value = value + 1.0f;
  }
  block.emode = 7;
  block.ut[29] = -2.5f;
  std::ostringstream out;
  RecordingQuarnLibrary single, twin;
  write(out, single, block);
  write_dp(out, twin, block);
  value = 1.5f;
  for (const auto& r : reals) {
    EXPECT_EQ(single.table<float>(r.field), std::vector<float>{value}) << r.field;
    EXPECT_EQ(twin.table<double>(r.field), std::vector<double>{value}) << r.field;
    value = value + 1.0f;
  }
  EXPECT_EQ(single.table<int>("h_block.emode"), std::vector<int>{7});
  EXPECT_EQ(single.table<int>("h_block.nut"), std::vector<int>{30});
  EXPECT_EQ(single.table<float>("h_block.ut").at(29), -2.5f);
  EXPECT_EQ(twin.table<double>("h_block.ut").at(29), -2.5);
  EXPECT_EQ(single.value("h_block.user_name"), "Theory" + std::string(14, ' '));
  EXPECT_EQ(single.value("h_block.inst_name"), "ZARN    ");
  EXPECT_EQ(single.value("h_block.xlabel"), "r / Angstrom" + std::string(28, ' '));
  EXPECT_EQ(single.value("h_block.time"), "05-MAR-2024 09:07:03");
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
    Q2Block<float> block = two_point_block();
    block.ispec_no = c.number;
    block.irun_no = c.number;
    std::ostringstream out;
    RecordingQuarnLibrary lib;
    write(out, lib, block);
    EXPECT_EQ(lib.value("h_block.spec_no"), c.text) << c.number;
    EXPECT_EQ(lib.value("h_block.run_no"), c.text) << c.number;
  }
}

TEST(WriteQ2intNg, StatusNewOnlyForInewOne) {
  for (const int inew : {1, 0, 2, -1}) {
    Q2Block<float> block = two_point_block();
    block.inew = inew;
    std::ostringstream out;
    RecordingQuarnLibrary lib;
    write(out, lib, block);
    EXPECT_EQ(lib.calls.at(26),
              std::string("put h_block data 0 [") + (inew == 1 ? "new" : "   ") + "] Data points")
        << inew;
  }
}

TEST(WriteQ2intNg, CountsAreSentAsGivenButNeverBeyondATable) {
  Q2Block<float> block = two_point_block();
  block.ntc = 0;  // no channels: y and e go with size 0, x keeps its count
  block.nx = 5;   // more than x holds: only what it holds is passed
  std::ostringstream out;
  RecordingQuarnLibrary lib;
  write(out, lib, block);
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
      Q2Block<float> block = two_point_block();
      std::ostringstream out;
      RecordingQuarnLibrary lib;
      lib.fail_call = c.call;
      lib.fail_at = c.at;
      const bool done = twin ? write_dp(out, lib, block) : write(out, lib, block);
      EXPECT_EQ(done, std::string(c.call).empty()) << c.call << " " << c.at << " " << twin;
      EXPECT_EQ(lib.calls.size(), 28u) << c.call << " " << c.at;
    }
  }
}

TEST(WriteQ2intNgDp, SendsFloat64WhereTheSinglePrecisionWriterSendsFloat32) {
  Q2Block<float> block = two_point_block();
  std::ostringstream out;
  RecordingQuarnLibrary single, twin;
  write(out, single, block);
  write_dp(out, twin, block);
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
