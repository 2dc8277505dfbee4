// The general-position table against the independent reference of operation sets.
#include "converter/general_positions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "converter/expansion.h"
#include "converter/run_state.h"

namespace kz {
namespace {

// A symmetry operation with integer rotation and translation in twelfths, mod 12.
struct Op {
  std::array<std::array<int, 3>, 3> r{};
  std::array<int, 3> t{};
  bool operator<(const Op& o) const { return r != o.r ? r < o.r : t < o.t; }
  bool operator==(const Op& o) const { return r == o.r && t == o.t; }
};

int mod12(int v) { return ((v % 12) + 12) % 12; }

Op compose(const Op& a, const Op& b) {  // a after b
  Op c;
  for (int i = 0; i < 3; ++i) {
    int t = a.t[i];
    for (int j = 0; j < 3; ++j) {
      int s = 0;
      for (int k = 0; k < 3; ++k) s += a.r[i][k] * b.r[k][j];
      c.r[i][j] = s;
      t += a.r[i][j] * b.t[j];
    }
    c.t[i] = mod12(t);
  }
  return c;
}

// Reads a reference triplet such as "(-x+y,y,-z+1/2)".
Op parse_reference(std::string s) {
  if (s.front() == '(') s = s.substr(1, s.size() - 2);
  Op op;
  std::stringstream ss(s);
  std::string coord;
  for (int i = 0; i < 3 && std::getline(ss, coord, ','); ++i) {
    std::size_t p = 0;
    while (p < coord.size()) {
      int sign = 1;
      if (coord[p] == '+' || coord[p] == '-') sign = coord[p++] == '-' ? -1 : 1;
      if (coord[p] >= 'x' && coord[p] <= 'z') {
        op.r[i][coord[p++] - 'x'] += sign;
      } else {
        const int num = coord[p] - '0';
        const int den = coord[p + 2] - '0';
        op.t[i] = mod12(op.t[i] + sign * num * 12 / den);
        p += 3;
      }
    }
  }
  return op;
}

Op from_table(const GpTriplet& t) {
  Op op;
  for (int i = 0; i < 3; ++i) {
    if (t[i].plus_var >= 0) op.r[i][t[i].plus_var] += 1;
    if (t[i].minus_var >= 0) op.r[i][t[i].minus_var] -= 1;
    if (t[i].has_constant) op.t[i] = mod12(static_cast<int>(std::lround(t[i].constant * 12)));
  }
  return op;
}

// The axis codes as matrices: standard coordinates = S x setting coordinates.
Op axis_matrix(int code) {
  static const std::map<int, std::array<std::array<int, 3>, 3>> m = {
      {2, {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}}},  {3, {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}},
      {4, {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}}}, {5, {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}},
      {6, {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}}},  {7, {{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}}},
  };
  Op s;
  s.r = m.at(code);
  return s;
}

Op inverse_rotation(const Op& s) {  // axis matrices are orthogonal: inverse = transpose
  Op i;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) i.r[a][b] = s.r[b][a];
  return i;
}

// The full operation set of an entry (base positions with the centring blocks), written
// in the entry's own coordinates.
std::set<Op> operation_set(const GeneralPositionTable& table, const GpEntry& e) {
  const GpEntry& p = gp_positions_of(table, e);
  std::vector<Op> ops;
  for (const GpTriplet& t : p.base) ops.push_back(from_table(t));
  std::set<Op> all(ops.begin(), ops.end());
  for (const auto& c : p.centring_vectors)
    for (Op op : ops) {
      for (int i = 0; i < 3; ++i)
        op.t[i] = mod12(op.t[i] + static_cast<int>(std::lround(c[i] * 12)));
      all.insert(op);
    }
  if (e.axis_code == 0) return all;
  const Op s = axis_matrix(e.axis_code), si = inverse_rotation(s);
  std::set<Op> mine;
  for (const Op& g : all) mine.insert(compose(si, compose(g, s)));
  return mine;
}

struct Reference {
  int group, setting, ngen, n;
  std::vector<std::string> ops;
};

std::vector<Reference> read_reference() {
  std::ifstream in(KZ_SOURCE_DIR "/tests/data/general-positions.tsv");
  std::vector<Reference> refs;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string s; std::getline(ss, s, '\t');) f.push_back(s);
    if (f.size() < 6) continue;
    Reference r{std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[3]), std::stoi(f[4]), {}};
    std::stringstream ops(f[5]);
    for (std::string s; ops >> s;) r.ops.push_back(s);
    refs.push_back(r);
  }
  return refs;
}

TEST(GeneralPositionTable, EveryEntryMatchesTheReferenceSet) {
  const GeneralPositionTable& table = general_position_table();
  const std::vector<Reference> refs = read_reference();
  ASSERT_FALSE(refs.empty()) << "reference file not found";
  ASSERT_EQ(refs.size(), table.entries.size()) << "entries without a reference line, or missing";
  for (const Reference& ref : refs) {
    SCOPED_TRACE("group " + std::to_string(ref.group) + " setting " +
                 std::to_string(ref.setting));
    bool known = false;
    const GpEntry* e = find_gp_entry(table, ref.group, ref.setting, &known);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->setting, ref.setting);
    const GpEntry& p = gp_positions_of(table, *e);
    const int n = gp_multiplicity(table, *e);
    EXPECT_EQ(static_cast<int>(p.base.size()), ref.ngen);
    EXPECT_EQ(n, ref.n);
    EXPECT_LE(n, kMaxTemp);
    ASSERT_FALSE(p.base.empty());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(p.base[0][i].plus_var, i);
      EXPECT_EQ(p.base[0][i].minus_var, -1);
      EXPECT_FALSE(p.base[0][i].has_constant);
    }
    // Base positions are distinct cosets, and no two share a rotation.
    std::set<std::array<std::array<int, 3>, 3>> rotations;
    for (const GpTriplet& t : p.base) rotations.insert(from_table(t).r);
    EXPECT_EQ(rotations.size(), p.base.size());

    const std::set<Op> mine = operation_set(table, *e);
    EXPECT_EQ(static_cast<int>(mine.size()), n);
    // Closed under composition modulo lattice translations.
    for (const Op& a : mine)
      for (const Op& b : mine) ASSERT_TRUE(mine.count(compose(a, b)));
    std::set<Op> theirs;
    for (const std::string& s : ref.ops) theirs.insert(parse_reference(s));
    EXPECT_TRUE(mine == theirs);
  }
}

// Expanding a generic point through do_atom yields the reference positions, numerically.
TEST(GeneralPositionTable, GenericPointKeepsEveryPositionOfTheReference) {
  const GeneralPositionTable& table = general_position_table();
  const float p0[3] = {0.1234f, 0.2345f, 0.3456f};
  for (const Reference& ref : read_reference()) {
    SCOPED_TRACE("group " + std::to_string(ref.group) + " setting " +
                 std::to_string(ref.setting));
    ConverterRun run;
    run.sg_number = ref.group;
    run.setting = ref.setting;
    run.dup_tolerance = 1.5e-4f;
    run.cell = Cell{5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f};
    float x = p0[0], y = p0[1], z = p0[2];
    std::ostringstream out;
    const int npos = do_atom(out, run, x, y, z, "", "Fe", 1.0f, 1);
    ASSERT_EQ(npos, ref.n);
    ASSERT_EQ(static_cast<int>(run.atom_list.size()), ref.n);

    const GpEntry* e = find_gp_entry(table, ref.group, ref.setting, nullptr);
    const Op si = e->axis_code ? inverse_rotation(axis_matrix(e->axis_code)) : Op{};
    std::vector<std::array<double, 3>> expected;
    for (const std::string& s : ref.ops) {
      const Op op = parse_reference(s);
      std::array<double, 3> q{};
      for (int i = 0; i < 3; ++i) {
        double v = op.t[i] / 12.0;
        for (int j = 0; j < 3; ++j) v += op.r[i][j] * double(p0[j]);
        q[i] = v - std::floor(v);
      }
      expected.push_back(q);
    }
    for (const AtomEntry& a : run.atom_list) {
      const double std_pos[3] = {a.x, a.y, a.z};
      std::array<double, 3> q{};
      for (int i = 0; i < 3; ++i) {
        double v = 0.0;
        for (int j = 0; j < 3; ++j) v += (e->axis_code ? si.r[i][j] : (i == j)) * std_pos[j];
        q[i] = v - std::floor(v);
        EXPECT_TRUE(std_pos[i] >= 0.0 && std_pos[i] < 1.0) << std_pos[i];
      }
      bool found = false;
      for (const auto& w : expected) {
        bool same = true;
        for (int i = 0; i < 3; ++i) {
          const double d = std::fabs(q[i] - w[i]);
          same = same && std::min(d, 1.0 - d) < 1e-5;
        }
        found = found || same;
      }
      EXPECT_TRUE(found) << "position " << a.x << " " << a.y << " " << a.z;
    }
  }
}

TEST(GeneralPositionTable, PositionsKeepTheirOrderInTheTableFile) {
  const GeneralPositionTable& table = general_position_table();
  auto text = [&](int g, int s) {
    const GpEntry* e = find_gp_entry(table, g, s, nullptr);
    std::string out;
    for (const GpTriplet& t : e->base)
      out += "(" + t[0].text + "," + t[1].text + "," + t[2].text + ")";
    return e->centring + out;
  };
  EXPECT_EQ(text(160, 2), "P(x,y,z)(z,x,y)(y,z,x)(y,x,z)(x,z,y)(z,y,x)");
  EXPECT_EQ(text(161, 2),
            "P(x,y,z)(z,x,y)(y,z,x)(y+1/2,x+1/2,z+1/2)(x+1/2,z+1/2,y+1/2)(z+1/2,y+1/2,x+1/2)");
  EXPECT_EQ(text(166, 2),
            "P(x,y,z)(z,x,y)(y,z,x)(-y,-x,-z)(-x,-z,-y)(-z,-y,-x)(-x,-y,-z)(-z,-x,-y)"
            "(-y,-z,-x)(y,x,z)(x,z,y)(z,y,x)");
  EXPECT_EQ(text(167, 2),
            "P(x,y,z)(z,x,y)(y,z,x)(-y+1/2,-x+1/2,-z+1/2)(-x+1/2,-z+1/2,-y+1/2)"
            "(-z+1/2,-y+1/2,-x+1/2)(-x,-y,-z)(-z,-x,-y)(-y,-z,-x)(y+1/2,x+1/2,z+1/2)"
            "(x+1/2,z+1/2,y+1/2)(z+1/2,y+1/2,x+1/2)");
  EXPECT_EQ(text(203, 2),
            "F(x,y,z)(-x+1/4,-y+1/4,z)(-x+1/4,y,-z+1/4)(x,-y+1/4,-z+1/4)(z,x,y)"
            "(z,-x+1/4,-y+1/4)(-z+1/4,-x+1/4,y)(-z+1/4,x,-y+1/4)(y,z,x)(-y+1/4,z,-x+1/4)"
            "(y,-z+1/4,-x+1/4)(-y+1/4,-z+1/4,x)(-x,-y,-z)(x+3/4,y+3/4,-z)(x+3/4,-y,z+3/4)"
            "(-x,y+3/4,z+3/4)(-z,-x,-y)(-z,x+3/4,y+3/4)(z+3/4,x+3/4,-y)(z+3/4,-x,y+3/4)"
            "(-y,-z,-x)(y+3/4,-z,x+3/4)(-y,z+3/4,x+3/4)(y+3/4,z+3/4,-x)");
  // Origin choice 2 of I41/a as printed: the set test cannot tell -x+1/2,-y,z+1/2 from
  // its I-centred partner -x,-y+1/2,z, but the order of the positions written can.
  EXPECT_EQ(text(88, 2),
            "I(x,y,z)(-x+1/2,-y,z+1/2)(-y+3/4,x+1/4,z+1/4)(y+3/4,-x+3/4,z+3/4)(-x,-y,-z)"
            "(x+1/2,y,-z+1/2)(y+1/4,-x+3/4,-z+3/4)(-y+1/4,x+1/4,-z+1/4)");
  // Centring blocks come in their own order: F' only for P-1 in an F cell.
  EXPECT_EQ(find_gp_entry(table, 2, 6, nullptr)->centring_vectors.front(),
            (std::array<float, 3>{0.5f, 0.5f, 0.0f}));
  EXPECT_EQ(find_gp_entry(table, 225, 1, nullptr)->centring_vectors.front(),
            (std::array<float, 3>{0.0f, 0.5f, 0.5f}));
}

// Single-precision evaluation: one operation per coordinate, the listed constants.
TEST(GeneralPositionTable, CoordinatesAreEvaluatedInSinglePrecisionAsWritten) {
  const GeneralPositionTable t = parse_general_position_table(
      "1 1 P x,y,z -x+1/2,x-y,-x+y -x+5/6,z+1/3,-z+2/3\n");
  const float v[3] = {0.1f, 0.7f, 0.3f};
  const GpTriplet& a = t.entries[0].base[1];
  EXPECT_EQ(gp_evaluate(a[0], v), 0.5f - 0.1f);
  EXPECT_EQ(gp_evaluate(a[1], v), 0.1f - 0.7f);
  EXPECT_EQ(gp_evaluate(a[2], v), 0.7f - 0.1f);
  const GpTriplet& b = t.entries[0].base[2];
  EXPECT_EQ(gp_evaluate(b[0], v), 0.8333334f - 0.1f);
  EXPECT_EQ(gp_evaluate(b[1], v), 0.3f + 0.33333334f);
  EXPECT_EQ(gp_evaluate(b[2], v), 0.6666667f - 0.3f);
}

TEST(GeneralPositionTable, MalformedLinesAreRefused) {
  for (const char* text : {"1 1 Q x,y,z\n", "1 1 P x,y\n", "1 1 P x,y,z+1/5\n",
                           "1 1 P x,y,1/2\n", "1 1 P x,y,z\n1 1 P x,y,z\n",
                           "29 2 axes 2 base 1\n", "231 1 P x,y,z\n"}) {
    EXPECT_THROW(parse_general_position_table(text), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace kz
