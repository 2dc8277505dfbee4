// Tests of the banner, labelled printing, column counts and decimal counts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Model/labelled_print.h"
#include "Model/run_stop.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

using std::string;

// Characters of a UTF-8 text (continuation bytes do not count).
int utf8_length(const string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::vector<string> lines_of(const string& text) {
  std::vector<string> lines;
  std::istringstream in(text);
  for (string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LenInt, ColumnsOverTheWholeRange) {
  const struct {
    int n, columns;
  } cases[] = {{0, 1},         {9, 1},          {10, 2},          {-1, 2},
               {-10, 3},       {9999995, 7},    {9999999, 7},     {10000000, 8},
               {999999999, 9}, {1000000000, 10}, {INT_MAX, 10},    {-999999999, 10},
               {INT_MIN, 11}};
  for (const auto& c : cases) EXPECT_EQ(len_int(c.n), c.columns) << c.n;
}

TEST(LabelledPrint, IntegersInTheirOwnWidthRealsInG14) {
  const struct {
    void (*print)(std::ostream&);
    string line;
  } cases[] = {
      {[](std::ostream& o) { pr_int(o, "Unit number = ", 0); }, " Unit number = 0\n"},
      {[](std::ostream& o) { pr_int(o, "Unit number = ", -12); }, " Unit number = -12\n"},
      {[](std::ostream& o) { pr_int(o, "n=", INT_MIN); }, " n=-2147483648\n"},
      {[](std::ostream& o) { pr_int_2(o, "a ", 5, " b ", 123); }, " a 5 b 123\n"},
      {[](std::ostream& o) { pr_par(o, "x=", 0.5f); }, " x= 0.5000000    \n"},
      {[](std::ostream& o) { pr_par(o, "x = ", -1234.5f); }, " x =  -1234.500    \n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    c.print(out);
    EXPECT_EQ(out.str(), c.line);
  }
}

TEST(Ndig, DecimalsAtSevenPlaces) {
  const struct {
    float x;
    int decimals;
  } cases[] = {
      {0.25f, 2},      {1.0f, 1},   {0.0f, 1},       {-0.0f, 1},     {-0.5f, 1},
      {0.1234567f, 7}, {0.00000004f, 1},
      // Stored as 0.699999988 and 1.04999995: the rounded 7-decimal digits count.
      {0.7f, 1},       {1.05f, 2},  {0.0000005f, 7}, {12.5f, 1},
      // Stored as 999.9998779, still within the limit.
      {999.9999f, 7},  {-999.9999f, 7},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(ndig(out, c.x), c.decimals) << c.x;
    EXPECT_EQ(out.str(), "") << c.x;
  }
}

TEST(Ndig, OutOfRangeWritesTwoLinesAndGivesZero) {
  const struct {
    float x;
    string lines;
  } cases[] = {
      {1000.0f, " ERROR in function ndig\n x=  1000.000    \n"},
      {-1000.0f, " ERROR in function ndig\n x= -1000.000    \n"},
      {1.0e6f, " ERROR in function ndig\n x=  1000000.    \n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(ndig(out, c.x), 0) << c.x;
    EXPECT_EQ(out.str(), c.lines);
  }
  // Values that compare false with everything still take the error path.
  for (float x : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    std::ostringstream out;
    EXPECT_EQ(ndig(out, x), 0) << x;
    EXPECT_EQ(lines_of(out.str()).at(0), " ERROR in function ndig");
  }
}

struct BannerRun {
  string console;
  string channel;
  int stop = -1;  // exit status of a stop, -1 when the banner returned
};

BannerRun banner(const string& name, const string& description, const string& author,
                 const string& date, int mode) {
  std::ostringstream channel_out;
  BannerRun run;
  const ConsoleRun r = run_on_replies("", [&](Console& con) {
    prog_header(con, name, description, author, date, mode, &channel_out);
  });
  EXPECT_EQ(r.error, "");
  run.stop = r.stop;
  run.console = r.out;
  run.channel = channel_out.str();
  return run;
}

TEST(ProgHeader, SmallBannersInEachMode) {
  const string asterisks =
      " ***********\n"
      " * AB : CD *\n"
      " * E     F *\n"
      " ***********\n"
      "\n";
  const struct {
    int mode;
    string warning;  // on the console
    string banner;   // on the channel
  } cases[] = {
      {0, "", asterisks},
      {1, "",
       " ┌─────────┐\n"
       " │ AB : CD │\n"
       " │ E     F │\n"
       " └─────────┘\n"
       "\n"},
      {2, " prog_header: Warning, unrecognised mode =            2\n", asterisks},
      {-1, " prog_header: Warning, unrecognised mode =           -1\n", asterisks},
  };
  for (const auto& c : cases) {
    const BannerRun run = banner("AB", "CD", "E", "F", c.mode);
    EXPECT_EQ(run.stop, -1);
    EXPECT_EQ(run.console, c.warning) << c.mode;
    EXPECT_EQ(run.channel, c.banner) << c.mode;
  }
}

TEST(ProgHeader, AuthorLineWiderThanTitle) {
  const BannerRun run = banner("N", "D", "Author", "2024", 0);
  EXPECT_EQ(run.channel,
            " **************\n"
            " * N : D      *\n"
            " * Author2024 *\n"
            " **************\n"
            "\n");
}

TEST(ProgHeader, WidthLimitOfEightyColumns) {
  const struct {
    string name, description, author, date;
    bool fits;
  } cases[] = {
      {string(36, 'n'), string(37, 'd'), "a", "d", true},   // a = 76
      {"n", "d", string(40, 'a'), string(36, 'd'), true},   // b = 76
      {string(36, 'n'), string(38, 'd'), "a", "d", false},  // a = 77
      {"n", "d", string(40, 'a'), string(37, 'd'), false},  // b = 77
  };
  for (const auto& c : cases) {
    for (int mode : {0, 1}) {
      const BannerRun run = banner(c.name, c.description, c.author, c.date, mode);
      if (!c.fits) {
        EXPECT_EQ(run.stop, kExitError);
        EXPECT_EQ(run.console, " **ERROR in prog_header : line is too long\n");
        EXPECT_EQ(run.channel, "");
        continue;
      }
      EXPECT_EQ(run.stop, -1);
      EXPECT_EQ(run.console, "");
      // Each framed line stays whole on one record: its blank and 80 frame columns.
      const std::vector<string> lines = lines_of(run.channel);
      ASSERT_EQ(lines.size(), 5u);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(utf8_length(lines[i]), 81) << mode << " " << i;
      EXPECT_EQ(lines[4], "");
      EXPECT_EQ(lines[1].find(c.name + " : " + c.description), 3 + (mode == 1 ? 2u : 0u));
    }
  }
}

TEST(ProgHeader, NoChannelMeansTheConsole) {
  ScriptedConsole con;
  prog_header(con, "AB", "CD", "E", "F", 0);
  EXPECT_EQ(lines_of(con.written()).at(1), " * AB : CD *");
}

}  // namespace
}  // namespace kz
