// Tests of list-directed reading: accepted and refused number forms, null items, slash.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>

#include "Model/list_read.h"
#include "Model/run_stop.h"

namespace kz {
namespace {

const char* name(ReadStatus s) {
  switch (s) {
    case ReadStatus::kOk: return "ok";
    case ReadStatus::kNull: return "null";
    case ReadStatus::kEnd: return "end";
    case ReadStatus::kError: return "error";
  }
  return "?";
}

// Sentinels: an unchanged value shows that a null, end or error left it alone.
constexpr int kIntSentinel = -777;
constexpr float kRealSentinel = -777.0f;

struct IntCase {
  const char* text;
  ReadStatus status;
  int value;
};

TEST(ListRead, IntegerForms) {
  const IntCase cases[] = {
      {"12", ReadStatus::kOk, 12},
      {"  7", ReadStatus::kOk, 7},
      {"\t+5\t", ReadStatus::kOk, 5},
      {"-0015", ReadStatus::kOk, -15},
      {"5 9", ReadStatus::kOk, 5},
      {"5,9", ReadStatus::kOk, 5},
      {"5/", ReadStatus::kOk, 5},
      {"3\r", ReadStatus::kOk, 3},
      {"2147483647", ReadStatus::kOk, 2147483647},
      {"-2147483648", ReadStatus::kOk, -2147483647 - 1},
      {"2147483648", ReadStatus::kError, kIntSentinel},
      {"-2147483649", ReadStatus::kError, kIntSentinel},
      {"99999999999999999999", ReadStatus::kError, kIntSentinel},
      {"2.5", ReadStatus::kError, kIntSentinel},
      {"5.", ReadStatus::kError, kIntSentinel},
      {"1e3", ReadStatus::kError, kIntSentinel},
      {"8c", ReadStatus::kError, kIntSentinel},
      {"0x10", ReadStatus::kError, kIntSentinel},
      {"2(1)", ReadStatus::kError, kIntSentinel},
      {"f", ReadStatus::kError, kIntSentinel},
      {"-", ReadStatus::kError, kIntSentinel},
      {"+", ReadStatus::kError, kIntSentinel},
      {"2*7", ReadStatus::kError, kIntSentinel},
      {"5;6", ReadStatus::kError, kIntSentinel},
      {",", ReadStatus::kNull, kIntSentinel},
      {"  , 5", ReadStatus::kNull, kIntSentinel},
      {"/", ReadStatus::kNull, kIntSentinel},
      {" / 5", ReadStatus::kNull, kIntSentinel},
      {"", ReadStatus::kEnd, kIntSentinel},
      {" \t  ", ReadStatus::kEnd, kIntSentinel},
  };
  for (const auto& c : cases) {
    int v = kIntSentinel;
    ReadStatus st = read_int(c.text, v);
    EXPECT_EQ(name(st), std::string(name(c.status))) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
}

struct RealCase {
  const char* text;
  ReadStatus status;
  float value;
};

TEST(ListRead, RealForms) {
  const RealCase cases[] = {
      {"0.25", ReadStatus::kOk, 0.25f},
      {"1e-3", ReadStatus::kOk, 0.001f},
      {".5", ReadStatus::kOk, 0.5f},
      {"5.", ReadStatus::kOk, 5.0f},
      {"-.5", ReadStatus::kOk, -0.5f},
      {"+7", ReadStatus::kOk, 7.0f},
      {"1.0E+3", ReadStatus::kOk, 1000.0f},
      {"1.0e3", ReadStatus::kOk, 1000.0f},
      {"1d3", ReadStatus::kOk, 1000.0f},
      {"1.5D-2", ReadStatus::kOk, 0.015f},
      {"1.0+3", ReadStatus::kOk, 1000.0f},
      {"1+3", ReadStatus::kOk, 1000.0f},
      {"2.5-1", ReadStatus::kOk, 0.25f},
      {"5.e3", ReadStatus::kOk, 5000.0f},
      {"1e00000000000000000000002", ReadStatus::kOk, 100.0f},
      {"\t3.5\t4", ReadStatus::kOk, 3.5f},
      {"3.5,4", ReadStatus::kOk, 3.5f},
      {"3.5/", ReadStatus::kOk, 3.5f},
      {"0.1\r", ReadStatus::kOk, 0.1f},
      {"1e-50", ReadStatus::kOk, 0.0f},
      {"3.4028235e38", ReadStatus::kOk, 3.4028235e38f},
      {"8c", ReadStatus::kError, kRealSentinel},
      {"0.5(1)", ReadStatus::kError, kRealSentinel},
      {"1.0e", ReadStatus::kError, kRealSentinel},
      {"1.0e+", ReadStatus::kError, kRealSentinel},
      {"1.0-", ReadStatus::kError, kRealSentinel},
      {".", ReadStatus::kError, kRealSentinel},
      {"+.", ReadStatus::kError, kRealSentinel},
      {".e3", ReadStatus::kError, kRealSentinel},
      {"e3", ReadStatus::kError, kRealSentinel},
      {"1.2.3", ReadStatus::kError, kRealSentinel},
      {"1,5e3x", ReadStatus::kOk, 1.0f},
      {"inf", ReadStatus::kError, kRealSentinel},
      {"-Infinity", ReadStatus::kError, kRealSentinel},
      {"nan", ReadStatus::kError, kRealSentinel},
      {"0x1p3", ReadStatus::kError, kRealSentinel},
      {"1e39", ReadStatus::kError, kRealSentinel},
      {"-1e39", ReadStatus::kError, kRealSentinel},
      {"1e99999999999999999999", ReadStatus::kError, kRealSentinel},
      {"1.5q2", ReadStatus::kError, kRealSentinel},
      {"abc", ReadStatus::kError, kRealSentinel},
      {",", ReadStatus::kNull, kRealSentinel},
      {"/", ReadStatus::kNull, kRealSentinel},
      {"   ", ReadStatus::kEnd, kRealSentinel},
  };
  for (const auto& c : cases) {
    float v = kRealSentinel;
    ReadStatus st = read_real(c.text, v);
    EXPECT_EQ(name(st), std::string(name(c.status))) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
}

TEST(ListRead, NegativeZeroAndTinyKeepTheirSign) {
  float v = 1.0f;
  ASSERT_EQ(read_real("-0", v), ReadStatus::kOk);
  EXPECT_TRUE(v == 0.0f && std::signbit(v));
  ASSERT_EQ(read_real("-1e-60", v), ReadStatus::kOk);
  EXPECT_TRUE(v == 0.0f && std::signbit(v));
  // The smallest denormal is reached, not flushed to zero.
  ASSERT_EQ(read_real("1.5e-45", v), ReadStatus::kOk);
  EXPECT_EQ(v, std::nextafter(0.0f, 1.0f));
}

// Long digit strings must round once, straight to the nearest float. A value just above
// the halfway point between 1 and the next float rounds to double exactly at that
// midpoint, and a second rounding (to even) would wrongly give 1.
TEST(ListRead, LongDigitStringsRoundOnceToNearestFloat) {
  const float above_one = std::nextafter(1.0f, 2.0f);
  struct Case {
    const char* text;
    float value;
  } cases[] = {
      {"1.000000059604644775390625", 1.0f},  // exactly halfway: ties to even
      {"1.0000000596046447753906250000000001", above_one},
      {"1.0000000596046447753906249999999999", 1.0f},
      {"0.1000000000000000000000000000000000000000000000000000000001", 0.1f},
      {"000000000000000000000000000000000000000000000000012.5", 12.5f},
      {"16777217", 16777216.0f},  // 2^24 + 1: halfway, ties to even
      {"16777219", 16777220.0f},  // halfway, ties to even upward
      {"16777217.000000000000000000001", 16777218.0f},
  };
  for (const auto& c : cases) {
    float v = 0.0f;
    ASSERT_EQ(read_real(c.text, v), ReadStatus::kOk) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(ListRead, IndependentOfTheLocale) {
  // A locale with a decimal comma must not change how "2.5" reads.
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  const char* got = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (!got) got = std::setlocale(LC_ALL, "fr_FR.UTF-8");
  float point = 0.0f;
  float comma = 0.0f;
  ReadStatus st_point = read_real("2.5", point);
  ReadStatus st_comma = read_real("2,5", comma);
  std::setlocale(LC_ALL, saved.c_str());
  if (!got) GTEST_SKIP() << "no decimal-comma locale installed";
  EXPECT_EQ(st_point, ReadStatus::kOk);
  EXPECT_EQ(point, 2.5f);
  EXPECT_EQ(st_comma, ReadStatus::kOk);
  EXPECT_EQ(comma, 2.0f);
}

// Several items from one record, as the readers take three coordinates from a line.
TEST(ListRead, SequenceOfItems) {
  struct Case {
    const char* text;
    ReadStatus status[4];
    float value[4];
  } cases[] = {
      {"1 2.5 -3",
       {ReadStatus::kOk, ReadStatus::kOk, ReadStatus::kOk, ReadStatus::kEnd},
       {1.0f, 2.5f, -3.0f, 9.0f}},
      {" 1 , 2 ,, 4",
       {ReadStatus::kOk, ReadStatus::kOk, ReadStatus::kNull, ReadStatus::kOk},
       {1.0f, 2.0f, 9.0f, 4.0f}},
      {",, 3",
       {ReadStatus::kNull, ReadStatus::kNull, ReadStatus::kOk, ReadStatus::kEnd},
       {9.0f, 9.0f, 3.0f, 9.0f}},
      {"1\t\t2,",
       {ReadStatus::kOk, ReadStatus::kOk, ReadStatus::kEnd, ReadStatus::kEnd},
       {1.0f, 2.0f, 9.0f, 9.0f}},
      {"1 / 2 3",
       {ReadStatus::kOk, ReadStatus::kNull, ReadStatus::kNull, ReadStatus::kNull},
       {1.0f, 9.0f, 9.0f, 9.0f}},
      {"1,/",
       {ReadStatus::kOk, ReadStatus::kNull, ReadStatus::kNull, ReadStatus::kNull},
       {1.0f, 9.0f, 9.0f, 9.0f}},
      {"1 x 3",
       {ReadStatus::kOk, ReadStatus::kError, ReadStatus::kOk, ReadStatus::kEnd},
       {1.0f, 9.0f, 3.0f, 9.0f}},
  };
  for (const auto& c : cases) {
    ListReader reader(c.text);
    for (int k = 0; k < 4; ++k) {
      float v = 9.0f;
      ReadStatus st = reader.next_real(v);
      EXPECT_EQ(name(st), std::string(name(c.status[k]))) << '"' << c.text << "\" item " << k;
      EXPECT_EQ(v, c.value[k]) << '"' << c.text << "\" item " << k;
    }
  }
  // Integers and reals mixed on one record.
  ListReader reader("3 0.5 -2");
  int n = 0;
  float x = 0.0f;
  int m = 0;
  EXPECT_EQ(reader.next_int(n), ReadStatus::kOk);
  EXPECT_EQ(reader.next_real(x), ReadStatus::kOk);
  EXPECT_EQ(reader.next_int(m), ReadStatus::kOk);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(m, -2);
}

TEST(ListRead, UncheckedReadsThrowWithTheText) {
  struct Case {
    const char* text;
    bool throws;
  } cases[] = {{"abc", true}, {"   ", true}, {"", true}, {"8c", true},
               {",", false}, {"/", false}, {"4", false}};
  for (const auto& c : cases) {
    int n = 1;
    float x = 1.0f;
    if (c.throws) {
      try {
        read_real_or_fail(c.text, x);
        ADD_FAILURE() << "no error for \"" << c.text << '"';
      } catch (const RunTimeError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("cannot read a real number from \"") + c.text + "\"");
      }
      try {
        read_int_or_fail(c.text, n);
        ADD_FAILURE() << "no error for \"" << c.text << '"';
      } catch (const RunTimeError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("cannot read an integer from \"") + c.text + "\"");
      }
      EXPECT_EQ(n, 1);
      EXPECT_EQ(x, 1.0f);
    } else {
      EXPECT_NO_THROW(read_real_or_fail(c.text, x));
      EXPECT_NO_THROW(read_int_or_fail(c.text, n));
      const bool read = std::strcmp(c.text, "4") == 0;
      EXPECT_EQ(n, read ? 4 : 1) << c.text;
      EXPECT_EQ(x, read ? 4.0f : 1.0f) << c.text;
    }
  }
}

}  // namespace
}  // namespace kz
