// Tests of the free-format write: item widths and the 80-column records.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>

#include "Model/free_format.h"

namespace kz {
namespace {

// Items that would silently take the wrong form do not compile: a character would be
// promoted to a 4-byte integer (I12), a double or a long has no free-format form here.
static_assert(!std::is_constructible_v<FreeItem, char>);
static_assert(!std::is_constructible_v<FreeItem, double>);
static_assert(!std::is_constructible_v<FreeItem, long>);
static_assert(std::is_constructible_v<FreeItem, int> && std::is_constructible_v<FreeItem, float>);

TEST(FreeFormat, RecordsAndItemWidths) {
  const std::string t34 = "Writing distance analysis to file ";  // 34 columns
  const std::string name50(50, 'n');
  const std::string t79(79, 'a');
  const std::string t100(100, 'L');
  const std::string i12 = "           7";  // 7 as I12
  struct Case {
    const char* what;
    std::function<void(std::ostream&)> write;
    std::string want;
  } cases[] = {
      {"no items: an empty line", [](std::ostream& o) { write_free(o); }, "\n"},
      {"only an empty text: the record's blank",
       [](std::ostream& o) { write_free(o, ""); }, " \n"},
      {"adjacent texts without a separator",
       [](std::ostream& o) { write_free(o, "ab", std::string("cd"), "e"); }, " abcde\n"},
      {"integer in 12 columns, reals in 15 (fixed form, zero, exponent form)",
       [](std::ostream& o) { write_free(o, "n=", -2147483647 - 1, 1.5f, 0.0f, -1.0e-5f); },
       std::string(" n=") + " -2147483648" + "   1.500000    " + "   0.000000    " +
           " -0.1000000E-04\n"},
      {"exponent form just outside the fixed range, two exponent digits",
       [](std::ostream& o) { write_free(o, 12345678.0f, 3.0e38f); },
       "   0.1234568E+08  0.3000000E+39\n"},
      {"79 columns of text fill the record exactly",
       [&](std::ostream& o) { write_free(o, t79); }, " " + t79 + "\n"},
      {"one column more starts a new record",
       [&](std::ostream& o) { write_free(o, t79, "x"); }, " " + t79 + "\n x\n"},
      {"a long file name after its label goes on a line of its own",
       [&](std::ostream& o) { write_free(o, t34, name50); }, " " + t34 + "\n " + name50 + "\n"},
      {"two long texts come out as two lines",
       [&](std::ostream& o) { write_free(o, name50, name50); },
       " " + name50 + "\n " + name50 + "\n"},
      {"six integers fit (73 columns), the seventh wraps",
       [](std::ostream& o) { write_free(o, 7, 7, 7, 7, 7, 7, 7); },
       " " + i12 + i12 + i12 + i12 + i12 + i12 + "\n " + i12 + "\n"},
      {"an item longer than a record is written whole on its own record",
       [&](std::ostream& o) { write_free(o, "short", t100, "tail"); },
       " short\n " + t100 + "\n tail\n"},
      {"a long first item stays on the first record",
       [&](std::ostream& o) { write_free(o, t100); }, " " + t100 + "\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    c.write(out);
    EXPECT_EQ(out.str(), c.want) << c.what;
  }
}

}  // namespace
}  // namespace kz
