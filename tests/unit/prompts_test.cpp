// Tests of the console prompts: what each routine shows, stores, keeps or asks again.
#include <gtest/gtest.h>

#include <string>

#include "Model/console.h"
#include "Model/prompts.h"
#include "Model/run_stop.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

std::string times(const std::string& s, int k) {
  std::string r;
  for (int i = 0; i < k; ++i) r += s;
  return r;
}

// The error text of a RunTimeError thrown by body(), or "" when it returns normally.
template <class Body>
std::string run_time_error(Body body) {
  try {
    body();
  } catch (const RunTimeError& e) {
    return e.what();
  }
  return "";
}

const char kEndOfInput[] = "end of input while waiting for a reply";

struct IntCase {
  const char* what;
  int flag;
  int start;
  std::string replies;
  int want;
  std::string prompts;  // everything written on the console
  std::string error;    // the run-time error expected, "" for none
};

// Runs each case's replies through ask(console, value, flag) and checks the value, the
// console text and the run-time error.
template <std::size_t N, class Ask>
void check_int_cases(const IntCase (&cases)[N], Ask ask) {
  for (const auto& c : cases) {
    ScriptedConsole con(c.replies);
    int v = c.start;
    EXPECT_EQ(run_time_error([&] { ask(con, v, c.flag); }), c.error) << c.what;
    EXPECT_EQ(v, c.want) << c.what;
    EXPECT_EQ(con.written(), c.prompts) << c.what;
  }
}

TEST(Prompts, GetIntd) {
  const std::string p3 = " Give n (3) > ";
  const std::string p = " Give n > ";
  const IntCase cases[] = {
      {"empty reply keeps the shown value", 1, 3, "\n", 3, p3, ""},
      {"empty reply with CR line end keeps", 1, 3, "\r\n", 3, p3, ""},
      {"one blank asks again", 1, 3, " \n12\n", 12, p3 + p3, ""},
      {"one TAB asks again", 1, 3, "\t\n\t5\n", 5, p3 + p3, ""},
      {"f and F ask again unread", 1, 3, "f\nF5\nfalse\n12\n", 12, p3 + p3 + p3 + p3, ""},
      {"leading blanks before the value", 1, 3, "  7\n", 7, p3, ""},
      {"blanks only ask again", 1, 3, "   \n4\n", 4, p3 + p3, ""},
      {"not an integer asks again", 1, 3, "2.5\nx\n8c\n2147483648\n9\n", 9,
       times(p3, 5), ""},
      {"first value only", 1, 3, "5 9\n", 5, p3, ""},
      {"leading comma keeps the value", 0, 3, ",\n", 3, p, ""},
      {"leading slash keeps the value", 0, 3, "/ 8\n", 3, p, ""},
      {"negative default in its own width", 1, -15, "\n", -15, " Give n (-15) > ", ""},
      {"zero default", 1, 0, "\n", 0, " Give n (0) > ", ""},
      {"show flag 0: empty reply asks again", 0, 3, "\n6\n", 6, p + p, ""},
      {"show flag 2 counts as off", 2, 3, "\n6\n", 6, p + p, ""},
      {"value past column 80 is not read", 1, 3, std::string(80, ' ') + "7\n8\n", 8,
       p3 + p3, ""},
      {"value ending in column 80 is read", 1, 3, std::string(79, ' ') + "7\n", 7, p3, ""},
      {"end of input", 1, 3, "", 3, p3, kEndOfInput},
      {"end of input after a retry", 1, 3, "x\n", 3, p3 + p3, kEndOfInput},
      {"last line without a line end", 0, 3, "11", 11, p, ""},
  };
  check_int_cases(cases, [](Console& con, int& v, int flag) { get_intd(con, v, "n", flag); });
}

TEST(Prompts, GetIntdShowsTheNameWithItsTrailingBlanks) {
  ScriptedConsole con("\n");
  int v = 42;
  get_intd(con, v, "space group  ", 1);
  EXPECT_EQ(con.written(), " Give space group   (42) > ");
}

TEST(Prompts, GetInt) {
  const std::string p = " Give k > ";
  const IntCase cases[] = {
      {"keep flag 1: empty reply keeps", 1, 4, "\n", 4, p, ""},
      {"keep flag 0: empty reply asks again", 0, 4, "\n2\n", 2, p + p, ""},
      {"keep flag -1 counts as off", -1, 4, "\n2\n", 2, p + p, ""},
      {"not integers ask again", 1, 4, "2.5\na\nf\n 1e2\n-3\n", -3, times(p, 5), ""},
      {"blanks only ask again", 1, 4, " \n\t \n0\n", 0, p + p + p, ""},
      {"first value only", 0, 4, "5 9\n", 5, p, ""},
      {"single comma keeps and ends the question", 0, 4, ",\n", 4, p, ""},
      {"value past column 80 is not read", 0, 4, std::string(85, ' ') + "1\n2\n", 2, p + p,
       ""},
      {"end of input", 1, 4, "x\n", 4, p + p, kEndOfInput},
  };
  check_int_cases(cases, [](Console& con, int& v, int flag) { get_int(con, v, "k", flag); });
}

TEST(Prompts, GetStringd) {
  struct Case {
    const char* what;
    int show;
    std::string start;
    std::string replies;
    std::string want;
    int want_length;
    std::string prompts;
    std::string error;
  };
  const std::string abc = "abc" + std::string(77, ' ');
  const std::string pabc = " Give file (abc) > ";
  const std::string p = " Give file > ";
  const std::string long_reply = times("0123456789", 25);  // 250 characters
  const Case cases[] = {
      {"empty reply keeps the text", 1, abc, "\n", abc, 3, pabc, ""},
      {"short reply is padded", 1, abc, "xy\n", "xy" + std::string(78, ' '), 2, pabc, ""},
      {"blanks only are a blank text", 1, abc, "   \n", std::string(80, ' '), 3, pabc, ""},
      {"any text, f included", 1, abc, "f(1) x\n", "f(1) x" + std::string(74, ' '), 6, pabc,
       ""},
      {"reply longer than the text: cut, full length", 1, "abcde", "12345678\n", "12345", 8,
       " Give file (abcde) > ", ""},
      {"only 200 characters are read", 0, std::string(300, ' '), long_reply + "\n",
       long_reply.substr(0, 200) + std::string(100, ' '), 250, p, ""},
      {"show flag 0: empty reply asks again", 0, abc, "\nq\n", "q" + std::string(79, ' '), 1,
       p + p, ""},
      {"blank default shows empty brackets", 1, std::string(8, ' '), "\n",
       std::string(8, ' '), 0, " Give file () > ", ""},
      {"end of input", 0, abc, "\n", abc, -1, p + p, kEndOfInput},
  };
  for (const auto& c : cases) {
    ScriptedConsole con(c.replies);
    std::string text = c.start;
    int length = -1;
    EXPECT_EQ(run_time_error([&] { get_stringd(con, text, "file", length, c.show); }),
              c.error)
        << c.what;
    EXPECT_EQ(text, c.want) << c.what;
    EXPECT_EQ(length, c.want_length) << c.what;
    EXPECT_EQ(con.written(), c.prompts) << c.what;
  }
}

TEST(Prompts, GetParam2) {
  struct Case {
    const char* what;
    int keep;  // -99: the analysis program's form without a keep flag
    std::string replies;
    float want;
    std::string prompts;
    std::string error;
  };
  const std::string p = " Give tol > ";
  const Case cases[] = {
      {"plain real", 1, "0.25\n", 0.25f, p, ""},
      {"exponent form", 0, "1e-3\n", 0.001f, p, ""},
      {"first value only", 0, "2.5 7\n", 2.5f, p, ""},
      {"keep flag 1: empty reply keeps", 1, "\n", 0.5f, p, ""},
      {"keep flag 0: empty reply asks again", 0, "\n\n3\n", 3.0f, p + p + p, ""},
      {"analysis form: empty reply asks again", -99, "\n-4.5\n", -4.5f, p + p, ""},
      {"leading comma keeps the value", 0, ",\n", 0.5f, p, ""},
      {"letters end the run", 1, "abc\n", 0.5f, p, "cannot read a real number from \"abc\""},
      {"blanks only end the run", 1, "  \n", 0.5f, p, "cannot read a real number from \"  \""},
      {"f ends the run", 1, "f\n", 0.5f, p, "cannot read a real number from \"f\""},
      {"trailing junk ends the run", 1, "0.5(1)\n", 0.5f, p,
       "cannot read a real number from \"0.5(1)\""},
      {"value past column 80 ends the run", 1, std::string(80, ' ') + "5\n", 0.5f, p,
       "cannot read a real number from \"" + std::string(80, ' ') + "\""},
      {"end of input", 0, "\n", 0.5f, p + p, kEndOfInput},
      {"end of input, analysis form", -99, "", 0.5f, p, kEndOfInput},
  };
  for (const auto& c : cases) {
    ScriptedConsole con(c.replies);
    float v = 0.5f;
    EXPECT_EQ(run_time_error([&] {
                if (c.keep == -99)
                  get_param2(con, v, "tol");
                else
                  get_param2(con, v, "tol", c.keep);
              }),
              c.error)
        << c.what;
    EXPECT_EQ(v, c.want) << c.what;
    EXPECT_EQ(con.written(), c.prompts) << c.what;
  }
}

// End of console input while a reply is awaited ends the run with status 2.
TEST(Prompts, EndOfInputEndsTheRunWithStatus2) {
  ScriptedConsole con("");
  int v = 0;
  EXPECT_EQ(run_program(con, [&] { get_int(con, v, "k", 0); }), kExitRunTime);
}

}  // namespace
}  // namespace kz
