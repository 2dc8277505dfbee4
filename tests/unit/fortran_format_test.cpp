// Tests of the edit descriptors against a table written by gfortran for single-precision reals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Model/fortran_format.h"

namespace kz {
namespace {

float float_from_hex(const std::string& hex) {
  const std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Our field for one table line "<descriptor> <value> |<field>|"; false if the line
// cannot be understood. Sets `want` to the field gfortran wrote.
bool run_case(const std::string& line, std::string& got, std::string& want) {
  const std::size_t sp = line.find(' ');
  const std::size_t last = line.rfind('|');
  if (sp == std::string::npos || last == std::string::npos || line.back() != '|') return false;
  const std::string desc = line.substr(0, sp);
  const char kind = desc[0];
  const std::size_t dot = desc.find('.');
  const int w = std::stoi(desc.substr(1, dot == std::string::npos ? std::string::npos : dot - 1));
  const int d = dot == std::string::npos ? 0 : std::stoi(desc.substr(dot + 1));
  std::size_t open;
  if (kind == 'A') {
    // A5 |text| |field|
    const std::size_t t0 = sp + 1, t1 = line.find('|', t0 + 1);
    if (line[t0] != '|' || t1 == std::string::npos) return false;
    const std::string text = line.substr(t0 + 1, t1 - t0 - 1);
    open = t1 + 2;
    got = fmt_a(text, w);
  } else {
    const std::size_t v1 = line.find(' ', sp + 1);
    if (v1 == std::string::npos) return false;
    const std::string value = line.substr(sp + 1, v1 - sp - 1);
    open = v1 + 1;
    switch (kind) {
      case 'I': got = fmt_i(std::stoll(value), w); break;
      case 'F': got = fmt_f(float_from_hex(value), w, d); break;
      case 'G': got = fmt_g(float_from_hex(value), w, d); break;
      case 'E': got = fmt_e(float_from_hex(value), w, d); break;
      default: return false;
    }
  }
  if (open >= last || line[open] != '|') return false;
  want = line.substr(open + 1, last - open - 1);
  return true;
}

TEST(FortranFormat, MatchesGfortranTable) {
  const std::string path = std::string(KZ_SOURCE_DIR) + "/tests/data/fortran_format_cases.txt";
  std::ifstream in(path);
  ASSERT_TRUE(in) << "cannot open " << path;
  std::string line, got, want;
  bool any = false;
  int shown = 0;
  while (std::getline(in, line)) {
    any = true;
    if (!run_case(line, got, want)) {
      ADD_FAILURE() << "unreadable table line: " << line;
      continue;
    }
    if (got != want && shown++ < 30)
      ADD_FAILURE() << line << "  -> we wrote |" << got << "|";
  }
  EXPECT_TRUE(any) << "empty table " << path;
  EXPECT_EQ(shown, 0) << "fields that differ from the table";
}

// Values that reach the writers only as doubles (not single-precision values) and the
// widths that the gfortran table cannot show.
TEST(FortranFormat, DoublesAndDegenerateWidths) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {fmt_i0(0), "0"},
      {fmt_i0(-2147483648LL), "-2147483648"},
      {fmt_i(-7, 0), "-7"},  // no width: the value's own width
      // Iw widened only when the value does not fit.
      {fmt_i_fit(189000, 4), "189000"},
      {fmt_i_fit(-1000, 4), "-1000"},
      {fmt_i_fit(12, 4), "  12"},
      {fmt_x(3), "   "},
      {fmt_x(0), ""},
      {fmt_a("", 0), ""},
      // A double beyond the float range still gets its exponent, or asterisks.
      {fmt_e(1e100, 15, 7), "  0.1000000+101"},
      {fmt_e(-1e-200, 15, 7), " -0.1000000-199"},
      {fmt_e(HUGE_VAL, 15, 7), "       Infinity"},
      {fmt_g(1e-50, 14, 7), " 0.1000000E-49"},
      {fmt_g(1e50, 14, 7), " 0.1000000E+51"},
      {fmt_f(1e300, 10, 2), "**********"},
      {fmt_f(1e30, 40, 1), "       1000000000000000019884624838656.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace kz
