// The analysis program's own console questions: yes/no records and free-format numbers.
#include "analysis/dialogue/dialogue.h"

#include "Model/list_read.h"
#include "Model/record_read.h"

namespace kz {
namespace {

constexpr std::size_t kYesNoField = 200;  // a yes/no reply is read into 200 characters

bool blank_line(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

// The next console line that holds more than blanks.
std::string next_value_line(Console& con) {
  std::string line;
  int n = 0;
  do {
    read_reply(con, line, n, kMaxReplyLength);  // a free-format read uses the whole line
  } while (blank_line(line));
  return line;
}

}  // namespace

int read_yes_no(Console& con, const std::string& prompt) {
  con.out << prompt;
  std::string line;
  int n = 0;
  read_reply(con, line, n, kYesNoField);
  int answer = 1;
  if (n > 0) {
    answer = 0;  // a null item answers nothing: the caller asks again
    read_int_or_fail(line, answer);
  }
  return answer;
}

bool answer_is(Console& con, const std::string& prompt, Choice choice) {
  for (;;) {
    const int answer = read_yes_no(con, prompt);
    if (answer == 1 || answer == 2) return answer == static_cast<int>(choice);
  }
}

void read_console_int(Console& con, int& value) { read_int_or_fail(next_value_line(con), value); }

void read_console_real(Console& con, float& value) {
  read_real_or_fail(next_value_line(con), value);
}

}  // namespace kz
