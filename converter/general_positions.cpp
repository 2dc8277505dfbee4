// Reading of the general-position table from its embedded text, and look-up of entries.
#include "converter/general_positions.h"

#include <sstream>
#include <stdexcept>

namespace kz {
namespace {

const char kTableText[] =
#include "general_positions.inc"
    ;

// Single-precision values of the table's constants. 5/6 is 0.8333334, the value the
// program has always used (the float nearest 5/6 would be 0.8333333).
struct Fraction {
  const char* text;
  float value;
};
constexpr Fraction kFractions[] = {
    {"1/6", 0.16666667f}, {"1/4", 0.25f}, {"1/3", 0.33333334f}, {"1/2", 0.5f},
    {"2/3", 0.6666667f},  {"3/4", 0.75f}, {"5/6", 0.8333334f},
};

[[noreturn]] void bad(int line_no, const std::string& what) {
  throw std::invalid_argument("general positions, line " + std::to_string(line_no) + ": " +
                              what);
}

// A small non-negative decimal integer made only of digits.
int small_int(const std::string& s, int line_no) {
  if (s.empty() || s.size() > 4) bad(line_no, "bad number '" + s + "'");
  int v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') bad(line_no, "bad number '" + s + "'");
    v = v * 10 + (ch - '0');
  }
  return v;
}

GpCoordinate parse_coordinate(const std::string& s, int line_no) {
  GpCoordinate c;
  c.text = s;
  std::size_t i = 0;
  while (i < s.size()) {
    int sign = 1;
    if (s[i] == '+' || s[i] == '-') {
      sign = s[i] == '-' ? -1 : 1;
      ++i;
    } else if (i != 0) {
      bad(line_no, "bad coordinate '" + s + "'");
    }
    if (i < s.size() && (s[i] == 'x' || s[i] == 'y' || s[i] == 'z')) {
      const int var = s[i] - 'x';
      int& slot = sign > 0 ? c.plus_var : c.minus_var;
      if (slot >= 0 || c.has_constant) bad(line_no, "bad coordinate '" + s + "'");
      slot = var;
      ++i;
      continue;
    }
    const std::string rest = s.substr(i, 3);
    bool found = false;
    for (const Fraction& f : kFractions) {
      if (rest == f.text) {
        found = true;
        c.constant = f.value;
      }
    }
    // A constant comes last, is added, and follows exactly one variable.
    if (!found || sign < 0 || c.has_constant || (c.plus_var >= 0) == (c.minus_var >= 0))
      bad(line_no, "bad coordinate '" + s + "'");
    c.has_constant = true;
    i += 3;
  }
  if (c.plus_var < 0 && c.minus_var < 0) bad(line_no, "bad coordinate '" + s + "'");
  return c;
}

GpTriplet parse_triplet(const std::string& s, int line_no) {
  GpTriplet t;
  std::size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    const std::size_t comma = s.find(',', start);
    if ((k < 2) != (comma != std::string::npos)) bad(line_no, "bad triplet '" + s + "'");
    const std::size_t end = k < 2 ? comma : s.size();
    t[k] = parse_coordinate(s.substr(start, end - start), line_no);
    start = end + 1;
  }
  return t;
}

std::vector<std::array<float, 3>> centring_vectors(const std::string& letter, int line_no) {
  const float h = 0.5f, t1 = 0.33333334f, t2 = 0.6666667f;
  if (letter == "P") return {};
  if (letter == "C") return {{h, h, 0.0f}};
  if (letter == "A") return {{0.0f, h, h}};
  if (letter == "B") return {{h, 0.0f, h}};
  if (letter == "I") return {{h, h, h}};
  if (letter == "F") return {{0.0f, h, h}, {h, 0.0f, h}, {h, h, 0.0f}};
  if (letter == "F'") return {{h, h, 0.0f}, {h, 0.0f, h}, {0.0f, h, h}};
  if (letter == "R") return {{t2, t1, t1}, {t1, t2, t2}};
  bad(line_no, "unknown centring '" + letter + "'");
}

}  // namespace

GeneralPositionTable parse_general_position_table(const std::string& text) {
  GeneralPositionTable table;
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty() || w[0][0] == '#') continue;
    if (w.size() < 4) bad(line_no, "too few fields");
    GpEntry e;
    e.group = small_int(w[0], line_no);
    e.setting = small_int(w[1], line_no);
    if (e.group < 1 || e.group > 230 || e.setting < 1 || e.setting > 18)
      bad(line_no, "group or setting out of range");
    if (w[2] == "axes") {
      if (w.size() != 6 || w[4] != "base") bad(line_no, "expected: axes <code> base <setting>");
      e.axis_code = small_int(w[3], line_no);
      e.base_setting = small_int(w[5], line_no);
      if (e.axis_code < 2 || e.axis_code > 7) bad(line_no, "axis code out of range");
    } else {
      e.centring = w[2];
      e.centring_vectors = centring_vectors(w[2], line_no);
      for (std::size_t k = 3; k < w.size(); ++k) e.base.push_back(parse_triplet(w[k], line_no));
    }
    for (const GpEntry& other : table.entries)
      if (other.group == e.group && other.setting == e.setting) bad(line_no, "entry repeated");
    table.entries.push_back(e);
  }
  // An axis entry names an existing entry with positions of its own.
  for (const GpEntry& e : table.entries) {
    if (e.axis_code == 0) continue;
    bool known = false;
    const GpEntry* base = find_gp_entry(table, e.group, e.base_setting, &known);
    if (base == nullptr || base->axis_code != 0 || base->setting != e.base_setting)
      throw std::invalid_argument("general positions: entry " + std::to_string(e.group) + ":" +
                                  std::to_string(e.setting) + " names no base entry");
  }
  return table;
}

const GeneralPositionTable& general_position_table() {
  static const GeneralPositionTable table = parse_general_position_table(kTableText);
  return table;
}

const GpEntry* find_gp_entry(const GeneralPositionTable& table, int group, int setting,
                             bool* group_known) {
  const GpEntry* only = nullptr;
  int count = 0;
  for (const GpEntry& e : table.entries) {
    if (e.group != group) continue;
    ++count;
    only = &e;
    if (e.setting == setting) {
      if (group_known) *group_known = true;
      return &e;
    }
  }
  if (group_known) *group_known = count > 0;
  return count == 1 ? only : nullptr;
}

const GpEntry& gp_positions_of(const GeneralPositionTable& table, const GpEntry& entry) {
  if (entry.axis_code == 0) return entry;
  return *find_gp_entry(table, entry.group, entry.base_setting, nullptr);
}

int gp_multiplicity(const GeneralPositionTable& table, const GpEntry& entry) {
  const GpEntry& p = gp_positions_of(table, entry);
  return static_cast<int>(p.base.size() * (1 + p.centring_vectors.size()));
}

}  // namespace kz
