// Tests of the warning given when an atom's number of positions differs from its multiplicity.
#include <gtest/gtest.h>

#include <sstream>

#include "converter/multiplicity_warning.h"

namespace kz {
namespace {

TEST(MultiplicityWarning, WholeBlockWithColumnOneCoordinates) {
  std::ostringstream out;
  bool error_flag = false;
  multiplicity_warning(out, error_flag, 8, 4, "O ", 1, "8c  ", 0.25f, 0.5f, 0.125f, 4);
  EXPECT_TRUE(error_flag);
  EXPECT_EQ(out.str(),
            " ** WARNING **\n"
            " Expected number of positions = 8\n"
            " Number of positions calculated for atom = 4\n"
            " It is probable that the wrong setting has been used\n"
            " Axis swapping may need to be implemented for this space group\n"
            " Atom is : O1 8c  \n"
            "Coordinates are:  0.2500 0.5000 0.1250\n");
}

TEST(MultiplicityWarning, AtomLineWidths) {
  struct Case {
    const char* element;
    int serial;
    const char* site;
    const char* want;
  };
  const Case cases[] = {
      {"Fe", 12, "16h ", " Atom is : Fe12 16h \n"},
      {"O ", 0, "4a", " Atom is : O0 4a  \n"},          // site padded to 4
      {"Si", 3, "12ab", " Atom is : Si3 12ab\n"},
      {"Ca", 123, "192l", " Atom is : Ca123 192l\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    multiplicity_atom_line(out, c.element, c.serial, c.site);
    EXPECT_EQ(out.str(), c.want);
  }
}

TEST(MultiplicityWarning, CoordinatesFollowTheDecimals) {
  std::ostringstream out;
  bool error_flag = false;
  multiplicity_warning(out, error_flag, 2, 1, "Na", 1, "2a  ", 0.0f, 0.9999999f, 0.3333333f, 1);
  const std::string text = out.str();
  EXPECT_EQ(text.substr(text.rfind("Coordinates")), "Coordinates are:  0.0 1.0 0.3\n");
}

}  // namespace
}  // namespace kz
