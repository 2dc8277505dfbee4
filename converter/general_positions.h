// The general-position table: base triplets, centring and axis codes per group and setting.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace kz {

// One coordinate of a triplet: +v, -v, v + c, c - v, or u - v (x-y, -x+y).
// Variables are 0, 1, 2 for x, y, z; -1 means absent.
struct GpCoordinate {
  int plus_var = -1;
  int minus_var = -1;
  bool has_constant = false;
  float constant = 0.0f;
  std::string text;  // as written in the table, e.g. "-x+1/2"
};

// One triplet of the general position, e.g. (-x+1/2, y, -z).
using GpTriplet = std::array<GpCoordinate, 3>;

// One (group, setting) of the table.
struct GpEntry {
  int group = 0;
  int setting = 0;
  std::string centring;                        // P, C, A, B, I, F, F' or R; empty for axes
  std::vector<GpTriplet> base;                 // base positions, triplet 1 = (x, y, z)
  std::vector<std::array<float, 3>> centring_vectors;
  int axis_code = 0;                           // 0: none; else the swap code
  int base_setting = 0;                        // setting whose positions follow the swap
};

// The whole table, entries in the order of the text (group, then setting).
struct GeneralPositionTable {
  std::vector<GpEntry> entries;
};

// The converter's table, read once from the text built into the program.
const GeneralPositionTable& general_position_table();

// Reads a table from its text; throws std::invalid_argument on a malformed line.
GeneralPositionTable parse_general_position_table(const std::string& text);

// The entry for (group, setting), or nullptr. A group that holds a single entry accepts
// any setting number. *group_known tells whether the table holds the group at all.
const GpEntry* find_gp_entry(const GeneralPositionTable& table, int group, int setting,
                             bool* group_known);

// The entry whose base positions and centring an entry uses: itself, or its base setting.
const GpEntry& gp_positions_of(const GeneralPositionTable& table, const GpEntry& entry);

// Multiplicity n = ngen x (1 + number of centring translations) of the positions used.
int gp_multiplicity(const GeneralPositionTable& table, const GpEntry& entry);

// Evaluates one coordinate in single precision, one addition or subtraction.
inline float gp_evaluate(const GpCoordinate& c, const float v[3]) {
  if (c.plus_var >= 0 && c.minus_var >= 0) return v[c.plus_var] - v[c.minus_var];
  if (c.plus_var >= 0) return c.has_constant ? v[c.plus_var] + c.constant : v[c.plus_var];
  return c.has_constant ? c.constant - v[c.minus_var] : -v[c.minus_var];
}

}  // namespace kz
