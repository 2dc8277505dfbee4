// Console prompts for integers, texts and reals, with shown defaults or kept values.
#include "Model/prompts.h"

#include <utility>

#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/list_read.h"

namespace kz {
namespace {

// Replies to number prompts are read into an 80-character field, text replies into 200.
constexpr std::size_t kNumberField = 80;
constexpr std::size_t kTextField = 200;

// " Give <name> > " or, with a shown default, " Give <name> (<shown>) > "; the name at
// its full length, trailing blanks included, and the cursor left on the line.
std::string prompt_line(const std::string& name) {
  return " Give " + fmt_a(name, static_cast<int>(name.size())) + " > ";
}
std::string prompt_line(const std::string& name, const std::string& shown) {
  return " Give " + fmt_a(name, static_cast<int>(name.size())) + " (" +
         fmt_a(shown, static_cast<int>(shown.size())) + ") > ";
}

// Writes the prompt and reads replies until one is typed: true with `field` holding
// its first `width` characters and `n` the full length typed; false when an empty reply
// keeps the value (`keep_on_empty`). Without it an empty reply asks again.
bool ask(Console& con, const std::string& prompt, std::size_t width, bool keep_on_empty,
         std::string& field, int& n) {
  for (;;) {
    con.out << prompt;
    std::string line;
    read_reply(con, line, n, width);
    if (n > 0) {
      field = std::move(line);
      return true;
    }
    if (keep_on_empty) return false;
  }
}

// Reads the integer of an integer reply: true when the question is answered (a value
// stored, or a null item that leaves the value as it was).
bool take_int(const std::string& field, int& value) {
  ReadStatus st = read_int(field, value);
  return st == ReadStatus::kOk || st == ReadStatus::kNull;
}

void get_real(Console& con, float& value, const std::string& name, bool keep_on_empty) {
  std::string field;
  int n = 0;
  if (ask(con, prompt_line(name), kNumberField, keep_on_empty, field, n))
    read_real_or_fail(field, value);
}

}  // namespace

void get_intd(Console& con, int& value, const std::string& name, int show) {
  // The default is shown as it was on entry, in exactly its own width.
  const std::string prompt = show == 1 ? prompt_line(name, fmt_i0(value)) : prompt_line(name);
  std::string field;
  int n = 0;
  while (ask(con, prompt, kNumberField, show == 1, field, n)) {
    if ((field[0] == ' ' || field[0] == '\t') && n < 2) continue;
    if (field[0] == 'f' || field[0] == 'F') continue;
    if (take_int(field, value)) return;
  }
}

void get_int(Console& con, int& value, const std::string& name, int keep) {
  const std::string prompt = prompt_line(name);
  std::string field;
  int n = 0;
  while (ask(con, prompt, kNumberField, keep == 1, field, n)) {
    if (take_int(field, value)) return;
  }
}

void get_stringd(Console& con, std::string& text, const std::string& name, int& length,
                 int show) {
  std::string prompt = prompt_line(name);
  if (show == 1) {
    const std::string shown = trim_right(text);
    length = static_cast<int>(shown.size());
    prompt = prompt_line(name, shown);
  }
  std::string field;
  int n = 0;
  if (ask(con, prompt, kTextField, show == 1, field, n)) {
    // A reply of blanks only is a reply: the text becomes blank.
    text = fixed(field, text.size());
    length = n;
  }
}

void get_param2(Console& con, float& value, const std::string& name, int keep) {
  get_real(con, value, name, keep == 1);
}

void get_param2(Console& con, float& value, const std::string& name) {
  get_real(con, value, name, false);
}

}  // namespace kz
