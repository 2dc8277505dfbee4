// Tests of word starts, text lengths, character search and case-blind comparison.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Model/text_utils.h"

namespace kz {
namespace {

using std::string;

TEST(CountWord, StartsAndEndMarker) {
  struct Case {
    string text;
    std::vector<int> starts;  // word starts, then the end marker
  };
  const Case cases[] = {
      // Three words each followed by one blank, in a 20-character record.
      {"abc ab abc          ", {1, 5, 8, 11}},
      {"x,y", {1, 3, 4}},
      {"x, y", {1, 4, 5}},
      // A comma after a blank is a word of its own.
      {"x ,y", {1, 3, 4, 5}},
      // An empty field between commas is a word holding only the comma.
      {"x,,y", {1, 3, 4, 5}},
      {"   ab", {4, 6}},
      {"\tab\tc", {2, 5, 6}},
      {",ab", {1, 2, 4}},
      // The end marker points at the comma after the last word...
      {"ab,   ", {1, 3}},
      // ...and equals the start of a last word that is a comma alone.
      {"x ,   ", {1, 3, 3}},
  };
  for (const Case& c : cases) {
    std::vector<int> starts;
    const int n = count_word(c.text, starts);
    EXPECT_EQ(n, static_cast<int>(c.starts.size()) - 1) << '"' << c.text << '"';
    EXPECT_EQ(starts, c.starts) << '"' << c.text << '"';
  }
}

TEST(CountWord, NoWordLeavesTableUntouched) {
  for (const string& text : {string(), string(20, ' '), string("\t"), string(" \t  \t ")}) {
    std::vector<int> starts{7, 8, 9};
    EXPECT_EQ(count_word(text, starts), 0) << '"' << text << '"';
    EXPECT_EQ(starts, (std::vector<int>{7, 8, 9}));
  }
}

TEST(LenString, IgnoresTrailingBlanksTabsAndNuls) {
  const struct {
    string text;
    int len;
  } cases[] = {
      {"", 0},
      {"    ", 0},
      {string(5, '\0'), 0},
      {string("ab \t\0 \0\t", 8), 2},
      {string("a\0b", 3), 3},
      {" x", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(len_string(c.text), c.len) << c.len;
}

TEST(CharacterSearch, FirstOccurrence) {
  EXPECT_EQ(idot("a.b.cif"), 2);
  EXPECT_EQ(idot("noext"), 0);
  EXPECT_EQ(idot(""), 0);
  EXPECT_EQ(idotchar("ICSD_12_3", '_'), 5);
  EXPECT_EQ(idotchar("abc", '_'), 0);
}

TEST(ConvLowerToUpper, OnlyBasicLatinLetters) {
  const struct {
    char in, out;
  } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'m', 'M'}, {'A', 'A'}, {'5', '5'}, {' ', ' '},
               {'{', '{'}, {'`', '`'}, {'\xe9', '\xe9'}};
  for (const auto& c : cases) {
    char ch = c.in;
    conv_lower_to_upper(ch);
    EXPECT_EQ(ch, c.out) << static_cast<int>(c.in);
  }
}

TEST(CaseBlindCompare, EqualApartFromCase) {
  const struct {
    string a, b;
    int result;
  } cases[] = {
      {"Fe", "FE", 0}, {"fe", "fE", 0}, {"O ", "o ", 0}, {"", "", 0}, {"Fe", "Fa", 1},
      // Trailing blanks count; bytes that are no basic letters are not paired.
      {"O ", "Os", 1}, {"[", "{", 1}, {"@", "`", 1}, {"\xe9", "\xc9", 1},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(case_blind_compare(out, c.a, c.b), c.result) << c.a << "|" << c.b;
    EXPECT_EQ(out.str(), "");
  }
}

TEST(CaseBlindCompare, UnequalLengthsWriteTwoLines) {
  for (const auto& pair : {std::make_pair("O ", "O"), std::make_pair("", "x"),
                           std::make_pair("Fe", "FE ")}) {
    std::ostringstream out;
    EXPECT_EQ(case_blind_compare(out, pair.first, pair.second), -1);
    EXPECT_EQ(out.str(),
              " **ERROR in qrv$case_blind_compare\n"
              " **Strings are of unequal length\n");
  }
}

}  // namespace
}  // namespace kz
