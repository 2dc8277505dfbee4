// Tests of the element table's rows and the look-up by symbol (single and double precision).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/crystal/element_table.h"

namespace kz {
namespace {

using std::string;

std::uint32_t bits(float x) {
  std::uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

// The decimal as the nearest single-precision value (what the stored value must be).
float as_float(const string& decimal) { return std::strtof(decimal.c_str(), nullptr); }

struct ListedRow {
  int row;
  string symbol;  // as listed: one or two letters
  int z;
  string mass, b_coh, sigma_scatt, sigma_abs;  // the decimals as listed
};

// tests/data/element_table.txt: the listed table, one row per line.
std::vector<ListedRow> listed_rows() {
  std::ifstream in(string(KZ_SOURCE_DIR) + "/tests/data/element_table.txt");
  std::vector<ListedRow> rows;
  string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ListedRow r;
    fields >> r.row >> r.symbol >> r.z >> r.mass >> r.b_coh >> r.sigma_scatt >> r.sigma_abs;
    rows.push_back(r);
  }
  return rows;
}

TEST(ElementTable, EveryRowAsListedBitForBit) {
  const std::vector<ListedRow> rows = listed_rows();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kElementRows));
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const ListedRow& r = rows[n];
    const ElementRow& t = kElementTable[n];
    SCOPED_TRACE("row " + std::to_string(r.row));
    ASSERT_EQ(r.row, static_cast<int>(n) + 1);
    EXPECT_EQ(string(t.symbol), (r.symbol + " ").substr(0, 2));
    EXPECT_EQ(t.z, r.z);
    EXPECT_EQ(bits(t.mass), bits(as_float(r.mass))) << r.mass;
    EXPECT_EQ(bits(t.b_coh), bits(as_float(r.b_coh))) << r.b_coh;
    EXPECT_EQ(bits(t.sigma_scatt), bits(as_float(r.sigma_scatt))) << r.sigma_scatt;
    EXPECT_EQ(bits(t.sigma_abs), bits(as_float(r.sigma_abs))) << r.sigma_abs;
  }
}

struct Found {
  int z;
  float mass, b_coh, sigma_scatt, sigma_abs;
};

TEST(ElementLookup, FoundSymbols) {
  struct Case {
    string symbol;
    Found want;
  };
  const Case cases[] = {
      {"fe", {26, 55.847f, 9.54f, 11.82f, 2.56f}},
      {"FE", {26, 55.847f, 9.54f, 11.82f, 2.56f}},
      {"d ", {1, 2.016f, 6.671f, 7.64f, 0.00052f}},  // deuterium, not hydrogen
      {"H ", {1, 1.0079f, -3.739f, 82.02f, 0.3326f}},
      {"Po", {84, 209.0f, 0.0f, 0.0f, 0.0f}},      // found, with zero neutron data
      {"Xe", {54, 131.3f, 4.92f, 0.0f, 23.9f}},
      {"Cm", {96, 247.0f, 0.0f, 0.0f, 0.0f}},      // the last row
      {"Silicate", {14, 28.0855f, 4.1534f, 2.171f, 0.171f}},  // only "Si" counts
      {"S", {16, 32.06f, 2.847f, 1.026f, 0.53f}},  // a short text counts as blank padded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE('"' + c.symbol + '"');
    const ElementData<float> e = element_lookup(c.symbol);
    EXPECT_TRUE(e.found);
    EXPECT_EQ(e.z, c.want.z);
    EXPECT_EQ(e.mass, c.want.mass);
    EXPECT_EQ(e.b_coh, c.want.b_coh);
    EXPECT_EQ(e.sigma_scatt, c.want.sigma_scatt);
    EXPECT_EQ(e.sigma_abs, c.want.sigma_abs);
    EXPECT_EQ(e.message, "");  // the message is there only when not found
  }
}

// A look-up of `symbol` in the precision of Real: not found, every value 0, the message.
template <class Real>
void expect_not_found(const ElementData<Real>& e) {
  EXPECT_FALSE(e.found);
  EXPECT_EQ(e.message, "Unrecognised element symbol" + string(80 - 27, ' '));
  EXPECT_EQ(e.z, 0);
  EXPECT_EQ(e.mass, Real(0));
  EXPECT_EQ(e.b_coh, Real(0));
  EXPECT_EQ(e.sigma_scatt, Real(0));
  EXPECT_EQ(e.sigma_abs, Real(0));
}

TEST(ElementLookup, NotFoundGivesTheMessageAndNoValues) {
  // Beyond Cm, a digit after the letter, a leading blank, the digit zero for O, a TAB
  // (not a blank), empty.
  const string symbols[] = {"Bk", "Cf", "O1", " O", "0 ", "o\t", "", "  "};
  for (const string& s : symbols) {
    SCOPED_TRACE('"' + s + '"');
    expect_not_found(element_lookup(s));
    expect_not_found(element_lookup_dp(s));
  }
}

TEST(ElementLookupDp, EachValueIsTheFloatWidenedExactly) {
  // The hydrogen mass is the single-precision 1.0079 widened, not the decimal 1.0079.
  const ElementData<double> h = element_lookup_dp("h");
  EXPECT_TRUE(h.found);
  EXPECT_EQ(h.z, 1);
  EXPECT_EQ(h.mass, 1.0078999996185303);
  EXPECT_NE(h.mass, 1.0079);
  EXPECT_EQ(h.message, "");

  // Every row: the same symbol found, each real equal to the stored float widened.
  for (const ElementRow& row : kElementTable) {
    SCOPED_TRACE(row.symbol);
    const ElementData<double> e = element_lookup_dp(row.symbol);
    EXPECT_TRUE(e.found);
    EXPECT_EQ(e.z, row.z);
    EXPECT_EQ(e.mass, static_cast<double>(row.mass));
    EXPECT_EQ(e.b_coh, static_cast<double>(row.b_coh));
    EXPECT_EQ(e.sigma_scatt, static_cast<double>(row.sigma_scatt));
    EXPECT_EQ(e.sigma_abs, static_cast<double>(row.sigma_abs));
  }
}

}  // namespace
}  // namespace kz
