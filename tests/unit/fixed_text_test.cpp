// Tests of the fixed-length text helpers.
#include <gtest/gtest.h>

#include "Model/fixed_text.h"

namespace kz {

TEST(FixedText, PadCutTrimCompare) {
  EXPECT_EQ(fixed("O", 2), "O ");
  EXPECT_EQ(fixed("abc", 2), "ab");
  EXPECT_EQ(trim_right("ab \t "), "ab \t");
  EXPECT_TRUE(padded_equal("O", "O   "));
  EXPECT_FALSE(padded_equal("O", "Os"));
  EXPECT_EQ(col("ab", 3), ' ');
  EXPECT_EQ(cols("abc", 2, 5), "bc  ");
}

}  // namespace kz
