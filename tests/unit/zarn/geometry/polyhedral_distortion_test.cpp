// Tests of the polyhedral distortion analysis: the report of a regular tetrahedron,
// regular polyhedra against their known measures, the octahedron's kept angles and
// volumes, paging and numbered files, and degenerate polyhedra without NaN or infinity.
#include "analysis/geometry/polyhedral_distortion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/geometry/bond_angles.h"
#include "analysis/geometry/bond_geometry.h"
#include "analysis/geometry/neighbour_lists.h"
#include "analysis/geometry/polyhedron_volume.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/zarn/console_run.h"
#include "tests/unit/zarn/hand_runs.h"

namespace kz {
namespace {

// Appends a central atom of type 1 at `centre` and its corners (type 2) at centre +
// offset, in the order given.
void add_polyhedron(std::vector<HandAtom>& atoms, const Vec3& centre,
                    const std::vector<Vec3>& offsets) {
  atoms.push_back({1, centre});
  for (const Vec3& o : offsets)
    atoms.push_back({2, Vec3{centre[0] + o[0], centre[1] + o[1], centre[2] + o[2]}});
}

// A molecule of the atoms whose output files are named after dir/p.
RunData polyhedra_run(const std::vector<HandAtom>& atoms, const ScratchDir& dir) {
  RunData run = hand_run(2, atoms);
  run.names.base_name = dir.file("p");
  return run;
}

// The ten items of the last record of a .PAN file.
std::vector<double> last_record(const std::string& pan) {
  std::string body = pan.substr(0, pan.size() - 1);
  std::istringstream in(body.substr(body.rfind('\n') + 1));
  std::vector<double> items;
  for (double x; in >> x;) items.push_back(x);
  return items;
}

// True when the text holds a NaN or an infinity as a word, or a field of asterisks.
bool has_bad_number(const std::string& text) {
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word[0] == '-' || word[0] == '+') word.erase(0, 1);
    if (word == "nan" || word == "inf" || word == "infinity") return true;
  }
  return text.find("**********") != std::string::npos;
}

// One analysis of the polyhedron around atom 1 of `atoms` (the lists of atom 1 only).
struct OneAtom {
  std::string console;
  std::string pan;
};
OneAtom analyse_first_atom(const std::vector<HandAtom>& atoms, const std::string& range, int n) {
  ScratchDir dir;
  RunData run = polyhedra_run(atoms, dir);
  const ConsoleRun r = run_on_replies(range + std::to_string(n) + "\nx\n", [&](Console& con) {
    NeighbourLists lists;
    neighbour_lists(con, run.model, PairSearch{}, lists, 1, 1, 2);
    distort_poly(con, run.names.base_name, run.model, lists, 1, 1);
  });
  return {r.out, dir.read("p.PAN1")};
}

const std::vector<Vec3> kTetrahedron{{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};

// The polyhedral analysis of a run's data on fresh lists, searching as the program does.
void polyhedra(Console& con, const RunData& run) {
  NeighbourLists lists;
  polyhedral_analysis(con, run.names.base_name, run.model, PairSearch{}, lists);
}

// A regular tetrahedron of bond length sqrt(3) around atom 1.
RunData tetrahedron_run(const ScratchDir& dir) {
  std::vector<HandAtom> atoms;
  add_polyhedron(atoms, {0, 0, 0}, kTetrahedron);
  return polyhedra_run(atoms, dir);
}

TEST(PolyhedralDistortion, RegularTetrahedronReport) {
  ScratchDir dir;
  RunData run = tetrahedron_run(dir);
  const ConsoleRun r =
      run_on_replies("1\n2\n4\n\n\n1\n", [&](Console& con) { polyhedra(con, run); });
  EXPECT_EQ(replace_all(r.out, dir.path(), "@"),
            " Analysis will be restricted to origin atoms in the origin cell\n"
            " **WARNING**\n"
            " You must have at least one layer to obtain all bond angles\n"
            " Give minimum bond length for coordination > "
            " Give maximum bond length for coordination > "
            " Calculating nearest neighbour info...\n"
            " Only coordination numbers 3,4 & 6 are programmed at present\n"
            " Give coordination number to search for (4) > "
            " Number of atoms with this coordination number = 1\n"
            "\n"
            " Analysis of polyhedral distortion will be written to file \n"
            " @/p.PAN1\n"
            "\n"
            " No pre-existing version of file exists\n"
            " New file: @/p.PAN1\n"
            " Press CR to continue (or other for continuous)\n"
            " ATOM NUMBER 1 (type 1)...\n"
            "\n"
            " Bond angles are ...\n"
            "    109.4712    \n"
            "    109.4712    \n"
            "    109.4712    \n"
            "    109.4712    \n"
            "    109.4712    \n"
            "    109.4712    \n"
            "\n"
            " Mean bond angle =  109.4712    \n"
            " Regular angle =  109.4712    \n"
            " Difference = -0.7629395E-05\n"
            " Mean corner-corner distance =  2.828427    \n"
            "\n"
            " Variance of the bond angle from the mean angle = 0.6984920E-10\n"
            " Standard deviation of the bond angle from the mean = 0.8357583E-05\n"
            " Variance of the bond angle from the regular value =  0.000000    \n"
            " Deviation of the bond angle from the regular value =  0.000000    \n"
            "\n"
            " Press CR to continue (or other for continuous)\n"
            " Bond lengths are ...\n"
            "    1.732051    \n"
            "    1.732051    \n"
            "    1.732051    \n"
            "    1.732051    \n"
            "\n"
            " Mean bond length =  1.732051    \n"
            " Volume of polyhedron =  2.666667    \n"
            " Ideal bond length =  1.732051    \n"
            " (ie bond length for a regular polyhedron with the same volume (or area))\n"
            "\n"
            " Variance of the bond length from the mean =  0.000000    \n"
            " Standard deviation of the bond length from the mean =  0.000000    \n"
            " Variance of the bond length from the ideal = 0.1894781E-13\n"
            " Deviation of the bond length from the ideal = 0.1376510E-06\n"
            " Quadratic elongation =  1.000000    \n"
            "\n"
            " Analysis of polyhedral distortion was written to file \n"
            " @/p.PAN1\n"
            "\n"
            " Give 2 to do another bond length range or 1 otherwise (1) > ");
  EXPECT_EQ(dir.read("p.PAN1"),
            " POLYHEDRAL DISTORTION ANALYSIS\n"
            " Coordination number: 4\n"
            " Minimum and maximum bond length :  1.000000      2.000000    \n"
            " Each line contains the following items...\n"
            " 1.  atom number\n"
            " 2.  atom type\n"
            " 3.  mean bond angle\n"
            " 4.  Variance of the bond angle from the regular value\n"
            " 5.  Mean bond length\n"
            " 6.  Variance of the bond length from the ideal\n"
            " 7.  Quadratic elongation\n"
            " 8.  Mean corner-corner (O-O) distance\n"
            " 9.  QE estimate from mean bond lengths\n"
            " 10. Variance of the bond length from the mean\n"
            "  1. 2. 3.            4.            5.            6.            7.            8."
            "            9.            10.\n"
            " 1 1   109.471       0.00000       1.73205      0.189478E-13   1.00000       2.82843"
            "       1.00000       0.00000    \n");
}

TEST(PolyhedralDistortion, RegularPolyhedraMeasures) {
  const float h = 0.8660254f;  // sqrt(3)/2
  struct Case {
    const char* what;
    int n;
    std::vector<Vec3> corners;
    std::string range;
    std::vector<double> items;  // items 3 to 10
    std::string size_line;      // the area or volume line's label and value
  };
  const Case cases[] = {
      {"tetrahedron, bond 1.732051",
       4,
       kTetrahedron,
       "1\n2\n",
       {109.47122, 0, 1.7320508, 0, 1, 2.8284271, 1, 0},
       " Volume of polyhedron =  2.666667"},
      {"octahedron, bond 2: V = 4/3 L^3",
       6,
       {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {-2, 0, 0}, {0, -2, 0}, {0, 0, -2}},
       "1\n2.5\n",
       {90, 0, 2, 0, 1, 2.8284271, 1.1547005, 0},
       " Volume of polyhedron =  10.66667"},
      {"equilateral triangle, bond 1.5",
       3,
       {{1.5f, 0, 0}, {-0.75f, 1.5f * h, 0}, {-0.75f, -1.5f * h, 0}},
       "1\n2\n",
       {120, 0, 1.5, 0, 1, 2.5980762, 0.9428090, 0},
       " Area of triangle =   2.922836"},
  };
  for (const Case& c : cases) {
    std::vector<HandAtom> atoms;
    add_polyhedron(atoms, {0.25f, -0.5f, 3}, c.corners);
    const OneAtom r = analyse_first_atom(atoms, c.range, c.n);
    const std::vector<double> items = last_record(r.pan);
    ASSERT_EQ(items.size(), 10u) << c.what << r.pan;
    EXPECT_EQ(items[0], 1) << c.what;
    EXPECT_EQ(items[1], 1) << c.what;
    for (std::size_t k = 0; k < 8; ++k)
      EXPECT_NEAR(items[k + 2], c.items[k], 2e-5 * std::max(1.0, c.items[k])) << c.what << k + 3;
    EXPECT_NE(r.console.find(c.size_line), std::string::npos) << c.what << r.console;
    EXPECT_EQ(r.console.find("Warning"), std::string::npos) << c.what;
  }
  // The pyramid over the triangle, apex at the central atom in its plane, has no volume.
  std::vector<HandAtom> atoms;
  add_polyhedron(atoms, {0, 0, 0}, {{1, 0, 0}, {-0.5f, h, 0}, {-0.5f, -h, 0}});
  EXPECT_NE(analyse_first_atom(atoms, "0.5\n1.5\n", 3)
                .console.find(" Volume of pyramid =   0.000000    \n"),
            std::string::npos);
}

TEST(PolyhedralDistortion, OctahedronAnglesAbove135Dropped) {
  // A regular octahedron but for corner 6: its angle with corner 1 is 135 or 135.0001
  // degrees; the two trans pairs of 180 degrees are dropped in both.
  struct Case {
    float z;
    float angle;
    int kept;
  };
  const Case cases[] = {{0.799999595f, 135.0f, 13}, {0.799995005f, 135.0001f, 12}};
  for (const Case& c : cases) {
    const Vec3 corner6{-1, 0.6f, c.z};
    float cosine = 0.0f;
    ASSERT_TRUE(bond_cosine({0, 0, 0}, {1, 0, 0}, corner6, cosine));
    ASSERT_EQ(acos_deg_single(clamp_cosine(cosine)), c.angle);
    std::vector<HandAtom> atoms;
    add_polyhedron(atoms, {0, 0, 0},
                   {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, corner6});
    const std::string console = analyse_first_atom(atoms, "0.5\n1.5\n", 6).console;
    const std::size_t start = console.find("Bond angles are ...\n") + 20;
    const std::string angles =
        console.substr(start, console.find("\n\n Mean bond angle") + 1 - start);
    EXPECT_EQ(occurrences(angles, "\n"), c.kept) << c.angle << angles;
  }
}

TEST(PolyhedralDistortion, CosineClampAndWarning) {
  struct Case {
    float in, out;
    const char* warning;
  };
  const Case cases[] = {
      {0.5f, 0.5f, ""},
      {1.005f, 1.0f, ""},
      {1.02f, 1.0f, " **WARNING: cos(theta).gt.1.0 encountered\n"},
      {-1.005f, -1.0f, ""},
      {-1.02f, -1.0f, " **WARNING: cos(theta).lt.-1.0 encountered\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(clamp_cosine_warned(out, c.in), c.out) << c.in;
    EXPECT_EQ(out.str(), c.warning) << c.in;
  }
}

TEST(PolyhedralDistortion, CornerOrderExchangePass) {
  // Corner 6 at the origin, corners 1..5 at distances 1, 5, 2, 3, 4 from it: the pass
  // keeps comparing with the corner that stood at p when its sweep began.
  const std::array<Vec3, 6> spread{
      {{1, 0, 0}, {0, 5, 0}, {0, 0, 2}, {-3, 0, 0}, {0, -4, 0}, {0, 0, 0}}};
  EXPECT_EQ(corner_order(spread, 6), (std::array<int, 5>{1, 5, 4, 3, 2}));
  // A regular octahedron in the order +x, +y, +z, -x, -y, -z: ties stay in place.
  const std::array<Vec3, 6> regular{
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
  EXPECT_EQ(corner_order(regular, 1), (std::array<int, 5>{6, 2, 3, 5, 4}));
  EXPECT_EQ(corner_order(regular, 2), (std::array<int, 5>{1, 6, 3, 4, 5}));
  EXPECT_EQ(corner_order(regular, 4), (std::array<int, 5>{5, 6, 3, 2, 1}));
}

TEST(PolyhedralDistortion, DistortedOctahedronVolumesAgree) {
  // Corners at +-a x, +-b y, +-c z around a central atom off the centre: 4/3 a b c by
  // both methods, whatever the order of the neighbour list.
  const float a = 1.9f, b = 2.1f, c = 2.4f;
  const Vec3 centre{0.1f, -0.15f, 0.2f};
  const std::vector<std::array<Vec3, 6>> orders{
      {{{a, 0, 0}, {-a, 0, 0}, {0, b, 0}, {0, -b, 0}, {0, 0, c}, {0, 0, -c}}},
      {{{0, 0, -c}, {a, 0, 0}, {0, -b, 0}, {0, 0, c}, {-a, 0, 0}, {0, b, 0}}},
      {{{0, b, 0}, {0, 0, c}, {a, 0, 0}, {0, -b, 0}, {0, 0, -c}, {-a, 0, 0}}},
  };
  const float want = 4.0f / 3.0f * a * b * c;
  for (const auto& corners : orders) {
    const OctahedronVolumes v = octahedron_volumes(centre, corners);
    EXPECT_NEAR(v.bwd, want, 1e-5 * want);
    EXPECT_NEAR(v.qrv, want, 1e-5 * want);
  }
}

TEST(PolyhedralDistortion, OctahedronVolumesThatDisagreeAreBothShownAndBwdIsUsed) {
  // A regular octahedron of bond length 1 (volume 4/3) whose central atom P = (0.6, 0.6,
  // 0.6) lies outside it: the tetrahedron from P to the face s.x = 1 (s = (+-1, +-1, +-1))
  // has the volume |s.P - 1| / 6, and the eight add up to (0.8 + 3 x 0.4 + 3 x 1.6 + 2.8)
  // / 6 = 1.6.
  std::vector<HandAtom> atoms{{1, {0.6f, 0.6f, 0.6f}}};
  for (const Vec3& c : std::vector<Vec3>{
           {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}})
    atoms.push_back({2, c});
  const OneAtom r = analyse_first_atom(atoms, "0.5\n2\n", 6);
  EXPECT_NE(r.console.find(" ** Warning: possible failure in algorithm\n"
                           "    calculating volume of octahedron\n"
                           " BWD Volume of octahedron =  1.333333    \n"
                           " QRV Volume of octahedron =  1.600000    \n"
                           " Volume of polyhedron =  1.333333    \n"),
            std::string::npos)
      << r.console;
}

TEST(PolyhedralDistortion, PagingAndNumberedFiles) {
  // Two tetrahedra around atoms 1 and 12, and a trigonal bipyramid of 5 neighbours
  // around atom 6, which is no tetrahedron.
  ScratchDir dir;
  std::vector<HandAtom> atoms;
  add_polyhedron(atoms, {0, 0, 0}, kTetrahedron);
  add_polyhedron(
      atoms, {10, 0, 0},
      {{0, 0, 1.7f}, {0, 0, -1.7f}, {1.7f, 0, 0}, {-0.85f, 1.47f, 0}, {-0.85f, -1.47f, 0}});
  add_polyhedron(atoms, {0, 10, 0}, kTetrahedron);
  RunData run = polyhedra_run(atoms, dir);
  // The first call ends its pauses with "x"; the second pauses again, twice per atom.
  const std::string console =
      run_on_replies("1\n2\n4\nx\n2\n1.5\n1.8\n\n\n\n\n\n1\n", [&](Console& con) {
        polyhedra(con, run);
      }).out;
  const std::string second = console.substr(console.find("p.PAN2"));
  EXPECT_EQ(occurrences(console, "Press CR") - occurrences(second, "Press CR"), 1);
  EXPECT_EQ(occurrences(second, "Press CR"), 4);
  EXPECT_EQ(occurrences(console, " Number of atoms with this coordination number = 2\n"), 2);
  EXPECT_EQ(occurrences(console, "Give coordination number"), 2);  // the empty reply keeps 4

  const std::string pan1 = dir.read("p.PAN1");
  const std::string pan2 = dir.read("p.PAN2");
  EXPECT_NE(pan1.find(" Minimum and maximum bond length :  1.000000      2.000000    \n"),
            std::string::npos);
  EXPECT_NE(pan2.find(" Minimum and maximum bond length :  1.500000      1.800000    \n"),
            std::string::npos);
  for (const std::string& pan : {pan1, pan2}) {
    EXPECT_NE(pan.find("\n 1 1   109.471"), std::string::npos) << pan;
    EXPECT_NE(pan.find("\n 12 1   109.471"), std::string::npos) << pan;
    EXPECT_EQ(pan.find("\n 6 1"), std::string::npos) << pan;
  }
}

TEST(PolyhedralDistortion, FilesThatCannotBeCreatedAreNotAnnouncedAsWritten) {
  // The base name lies in a directory that does not exist: both opens fail and are
  // reported; the analyses still go to the console, and their closing lines say so.
  ScratchDir dir;
  RunData run = tetrahedron_run(dir);
  run.names.base_name = dir.file("absent/p");
  const ConsoleRun r = run_on_replies("1\n2\n4\nx\n1\n", [&](Console& con) {
    NeighbourLists lists;
    bond_angle_analysis(con, run.names.base_name, run.model, PairSearch{}, lists);
    polyhedral_analysis(con, run.names.base_name, run.model, PairSearch{}, lists);
  });
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(occurrences(r.out, "** Error in open_new_file **"), 2);
  EXPECT_NE(r.out.find(" Bond angle 2-1-3       =  109.4712"), std::string::npos) << r.out;
  // Each closing line is followed by the name (on a line of its own when it is long).
  for (const char* closing : {" Bond angle analysis could not be written to file ",
                              " Analysis of polyhedral distortion could not be written to file "})
    EXPECT_NE(r.out.find(closing), std::string::npos) << closing << r.out;
  EXPECT_EQ(r.out.find("was written"), std::string::npos);
  EXPECT_FALSE(dir.exists("absent"));
}

TEST(PolyhedralDistortion, EndOfInputAtThePagingPrompt) {
  ScratchDir dir;
  RunData run = tetrahedron_run(dir);
  for (const std::string replies : {"1\n2\n4\n", "1\n2\n4\n\n"}) {
    const ConsoleRun r =
        run_on_replies(replies, [&](Console& con) { polyhedra(con, run); });
    EXPECT_EQ(r.error, "end of input while waiting for a reply") << replies;
    EXPECT_EQ(r.out.substr(r.out.size() - 47), " Press CR to continue (or other for continuous)")
        << replies;
  }
}

TEST(PolyhedralDistortion, DegeneratePolyhedraGiveNoNaN) {
  const float h = 0.8660254f;
  struct Case {
    const char* what;
    int n;
    std::vector<Vec3> corners;
    std::string range;
    std::vector<std::string> lines;  // console lines that must appear
    std::vector<int> zero_items;     // record items written as 0
  };
  const Vec3 o{0, 0, 0};
  const Case cases[] = {
      {"planar tetrahedron",
       4,
       {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
       "0.5\n1.5\n",
       {" ** ERROR: a planar arrangement has been encountered **\n"},
       {6, 7, 10}},
      {"triangle of three corners on a line",
       3,
       {{1, 0, 0}, {-1, 0, 0}, {0.5f, 0, 0}},
       "0.4\n1.1\n",
       {" Area of triangle =   0.000000    \n",
        " No quadratic elongation: the polyhedron has no area or volume\n"},
       {7}},
      {"flat hexagon as an octahedron",
       6,
       {{1, 0, 0}, {0.5f, h, 0}, {-0.5f, h, 0}, {-1, 0, 0}, {-0.5f, -h, 0}, {0.5f, -h, 0}},
       "0.5\n1.5\n",
       {" Volumes not compared: the BWD volume of the octahedron is 0\n",
        " No quadratic elongation: the polyhedron has no area or volume\n"},
       {7}},
      {"octahedron with one angle: four corners on the central atom",
       6,
       {o, o, {1, 0, 0}, o, {0, 1, 0}, o},
       "0\n1.5\n",
       {" Angle 2-1-3 left out: a corner lies on the central atom\n",
        " Mean bond angle =  90.00000    \n",
        " Only one bond angle was kept: no angle variances\n"},
       {4}},
      {"octahedron without angles: five corners on the central atom",
       6,
       {o, o, o, {1, 0, 0}, o, o},
       "0\n1.5\n",
       {" No bond angle was kept: no angle statistics\n"},
       {3, 4, 8, 9}},
  };
  for (const Case& c : cases) {
    std::vector<HandAtom> atoms;
    add_polyhedron(atoms, o, c.corners);
    const OneAtom r = analyse_first_atom(atoms, c.range, c.n);
    EXPECT_FALSE(has_bad_number(r.console)) << c.what << r.console;
    EXPECT_FALSE(has_bad_number(r.pan)) << c.what << r.pan;
    for (const std::string& line : c.lines)
      EXPECT_NE(r.console.find(line), std::string::npos) << c.what << line << r.console;
    const std::vector<double> items = last_record(r.pan);
    ASSERT_EQ(items.size(), 10u) << c.what << r.pan;
    for (int k : c.zero_items)
      EXPECT_EQ(items[static_cast<std::size_t>(k - 1)], 0.0) << c.what << k;
  }
}

}  // namespace
}  // namespace kz
