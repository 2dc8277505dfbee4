// Tests of the analysis program's own questions: yes/no records, free-format console
// numbers, the real prompt with a shown default, and the labelled real on a stream.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Model/console.h"
#include "Model/run_stop.h"
#include "analysis/dialogue/analysis_prompts.h"
#include "analysis/dialogue/dialogue.h"
#include "tests/unit/zarn/console_run.h"

namespace kz {
namespace {

const char kEndOfInput[] = "end of input while waiting for a reply";

std::string times(const std::string& s, int k) {
  std::string r;
  for (int i = 0; i < k; ++i) r += s;
  return r;
}

// answer_is says whether the answer was the choice named, whichever of the two it names.
TEST(AnswerIs, AnswersAndRefusals) {
  const std::string q = " Give 2 to skip or 1 otherwise (1) > ";
  struct Case {
    const char* what;
    std::string replies;
    int answer;  // 0: no answer (a run-time error)
    int prompts;
    std::string error;
  } cases[] = {
      {"empty record is 1", "\n", 1, 1, ""},
      {"2", "2\n", 2, 1, ""},
      {"first integer of the record", " 2 7\n", 2, 1, ""},
      {"other integers ask again", "0\n3\n-1\n2\n", 2, 4, ""},
      {"a lone comma answers nothing: asked again", ",\n1\n", 1, 2, ""},
      {"blanks only: no integer", "   \n", 0, 1, "cannot read an integer from \"   \""},
      {"letters: no integer", "yes\n", 0, 1, "cannot read an integer from \"yes\""},
      {"a real: no integer", "1.0\n", 0, 1, "cannot read an integer from \"1.0\""},
      {"end of input", "", 0, 1, kEndOfInput},
      {"end of input after a refusal", "5\n", 0, 2, kEndOfInput},
  };
  for (const auto& c : cases) {
    for (const Choice choice : {Choice::kOne, Choice::kTwo}) {
      const int named = static_cast<int>(choice);
      bool got = false;
      const ConsoleRun r =
          run_on_replies(c.replies, [&](Console& con) { got = answer_is(con, q, choice); });
      EXPECT_EQ(r.error, c.error) << c.what << ", choice " << named;
      EXPECT_EQ(got, c.answer == named) << c.what << ", choice " << named;
      EXPECT_EQ(r.out, times(q, c.prompts)) << c.what << ", choice " << named;
    }
  }
}

TEST(ReadConsoleNumber, SkipsEmptyAndBlankLinesAndWaitsForAValue) {
  struct Case {
    const char* what;
    std::string replies;
    int want_int;
    std::string error;
  } cases[] = {
      {"value after empty and blank lines", "\n  \n\t\n 3\n", 3, ""},
      {"first value of the line", "2 5\n", 2, ""},
      {"a lone comma keeps the value", ",\n", -7, ""},
      {"letters end the run", "\nab\n", -7, "cannot read an integer from \"ab\""},
      {"end of input", "\n\n", -7, kEndOfInput},
  };
  for (const auto& c : cases) {
    int v = -7;
    const ConsoleRun r = run_on_replies(c.replies, [&](Console& con) { read_console_int(con, v); });
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(v, c.want_int) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
  }
  ScriptedConsole con("\n 4.25D0 x\n");
  float b = 0.0f;
  read_console_real(con, b);
  EXPECT_EQ(b, 4.25f);
}

TEST(GetParamd, PromptsDefaultsAndRefusals) {
  const std::string shown = " Give rmin ( 0.1000000E-01) > ";
  const std::string plain = " Give rmin > ";
  struct Case {
    const char* what;
    int show;
    std::string replies;
    float want;
    std::string prompts;
    std::string error;
  } cases[] = {
      {"empty reply keeps the shown value", 1, "\n", 0.01f, shown, ""},
      {"show flag 0: empty reply asks again", 0, "\n\n0.2\n", 0.2f, times(plain, 3), ""},
      {"show flag 2 counts as off", 2, "\n0.2\n", 0.2f, times(plain, 2), ""},
      {"letters and blanks ask again", 1, "abc\n   \n0.3\n", 0.3f, times(shown, 3), ""},
      {"value followed by a word", 1, "0.05 nm\n", 0.05f, shown, ""},
      {"number within the first 80 columns of a long reply", 1,
       "1.5 " + std::string(96, 'x') + "\n", 1.5f, shown, ""},
      {"number after column 80 is not seen", 1, std::string(80, ' ') + "2\n\n", 0.01f,
       shown + shown, ""},
      {"end of input", 1, "x\n", 0.01f, shown + shown, kEndOfInput},
  };
  for (const auto& c : cases) {
    float v = 0.01f;
    const ConsoleRun r =
        run_on_replies(c.replies, [&](Console& con) { get_paramd(con, v, "rmin", c.show); });
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(v, c.want) << c.what;
    EXPECT_EQ(r.out, c.prompts) << c.what;
  }
}

TEST(GetParamd, TheNameKeepsItsTrailingBlanksAndTheShownValueFollowsReplies) {
  ScriptedConsole con("x\n2.5\n");
  float v = -3.739f;
  get_paramd(con, v, "b_bar for atom type 1/H  ", 1);
  EXPECT_EQ(v, 2.5f);
  const std::string p = " Give b_bar for atom type 1/H   ( -3.739000    ) > ";
  EXPECT_EQ(con.written(), p + p);
}

TEST(PrParUnit, WritesOneRecordOnTheGivenStream) {
  std::ostringstream out;
  pr_par_unit(out, "Average coordination number = ", 6.0f);
  pr_par_unit(out, "x=", 0.0f);
  EXPECT_EQ(out.str(),
            " Average coordination number =   6.000000    \n"
            " x=  0.000000    \n");
}

}  // namespace
}  // namespace kz
