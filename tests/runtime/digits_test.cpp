// The text of numbers as listings, labels and files carry it: the significant digits come from
// integer arithmetic where a value allows it, and must be those of the standard library's exact
// conversion; the texts must be those the runtime has always written.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "runtime/Digits.h"
#include "runtime/Format.h"
#include "runtime/Variant.h"

namespace {

// Reference text: to_chars in scientific form with precision significant-1 gives one leading digit
// and significant-1 more, rounded exactly from the binary value; taking the absolute value matches
// Ours, which never writes a sign.
std::string Library(double x, int significant) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, significant - 1);
  return std::string(buf, res.ptr);
}

// Rebuilds to_chars' shape from SignificantDigits' digit buffer and decimal exponent: the first
// digit, a point and the remaining digits only when more than one is asked for, then e+ or e- and
// an exponent padded to two places. For example, digits "25" with exponent 0 at two digits give
// "2.5e+00".
std::string Ours(double x, int significant) {
  char digits[24];
  int exponent = 0;
  vb::SignificantDigits(x, significant, digits, exponent);
  std::string text(1, digits[0]);
  if (significant > 1) text += "." + std::string(digits + 1, static_cast<std::size_t>(significant - 1));
  const std::string power = std::to_string(std::abs(exponent));
  return text + (exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
}

TEST(SignificantDigits, AreTheLibrarysExactDigits) {
  // Halves, values a hair off a rounding boundary, the largest, smallest and subnormal doubles,
  // float limits widened to double, and powers of ten, each checked at every digit count from 1 to
  // 17.
  const double tricky[] = {0.0, 0.5, 2.5, 9.995, 99.995, 1e-05, 0.45, 95.05, 1234567.5, 1234568.5, 9999999.5,
                           999999999999999.5, 0.1 + 0.2, 1e22, 1e23, 5e-324, 2.2250738585072014e-308,
                           std::numeric_limits<double>::max(), 9.999999999999999e37, 1e38, 1e39, 1e-38, 1e-39,
                           static_cast<double>(0.99999994f), static_cast<double>(3.4028235e38f),
                           static_cast<double>(1.4e-45f), 16777215.0, 0.125, 0.375, 12.25, 1e15, 1e16};
  for (const double x : tricky)
    for (int s = 1; s <= 17; ++s) ASSERT_EQ(Ours(x, s), Library(x, s)) << x << " to " << s;

  // Random doubles over every exponent, random singles (the listings' values), and values of a
  // few decimal digits, where exact halves lie.
  std::mt19937_64 random(20261212);
  // The raw 64 bits, read as a double, land on any exponent; patterns that are infinite or NaN are
  // skipped, since to_chars would write inf or nan.
  for (int i = 0; i < 150000; ++i) {
    const uint64_t r = random();
    double x = 0;
    std::memcpy(&x, &r, sizeof x);
    if (!std::isfinite(x)) continue;
    const auto b = static_cast<uint32_t>(r >> 32);
    float f = 0;
    std::memcpy(&f, &b, sizeof f);
    // Up to eight decimal digits shifted by 10^0 to 10^11: r % 100000000 = 12345678 with (r >> 40)
    // % 12 = 3 gives 12345.678.
    const double decimal = static_cast<double>(r % 100000000) / std::pow(10.0, static_cast<double>((r >> 40) % 12));
    // Seven and fifteen digits are the counts the single and double texts below carry, as in
    // "1.677722E+07" and "4.94065645841247E-324".
    for (const int s : {7, 15}) {
      ASSERT_EQ(Ours(x, s), Library(x, s)) << x;
      ASSERT_EQ(Ours(decimal, s), Library(decimal, s)) << decimal;
      // The float widens to double exactly, so both sides see the single's own binary value.
      if (std::isfinite(f)) {
        ASSERT_EQ(Ours(f, s), Library(f, s)) << f;
      }
    }
  }
}

// What the runtime wrote before the digits came from integer arithmetic, for values where
// rounding turns: halves, a carry through nines, the smallest and the largest, negative zero.
TEST(NumberTexts, KeepTheirFormerText) {
  // Each value's expected DoubleText, then its texts under the pictures "0#.0" (at least two
  // integer digits, so 0.5 gives "00.5"), "0.00E+00" and "0.0000000000". The rows
  // 95.049999999999997 giving "95.1" and 99.949999999999903 giving "99.9" show where one-decimal
  // rounding turns.
  const struct {
    double value;
    const char *text, *share, *scientific, *tenDecimals;
  } doubles[] = {
      {0.5, "0.5", "00.5", "5.00E-01", "0.5000000000"},
      {2.5, "2.5", "02.5", "2.50E+00", "2.5000000000"},
      {-2.5, "-2.5", "-02.5", "-2.50E+00", "-2.5000000000"},
      {9.9949999999999992, "9.995", "10.0", "1.00E+01", "9.9950000000"},
      {99.995000000000005, "99.995", "100.0", "1.00E+02", "99.9950000000"},
      {1.0000000000000001e-05, "1E-05", "00.0", "1.00E-05", "0.0000100000"},
      {-0, "0", "00.0", "0.00E+00", "0.0000000000"},
      {0.45000000000000001, "0.45", "00.5", "4.50E-01", "0.4500000000"},
      {95.049999999999997, "95.05", "95.1", "9.51E+01", "95.0500000000"},
      {0.00014999999999999999, "0.00015", "00.0", "1.50E-04", "0.0001500000"},
      {4.9406564584124654e-324, "4.94065645841247E-324", "00.0", "4.94E-324", "0.0000000000"},
      {999999999999999.5, "1E+15", "1000000000000000.0", "1.00E+15", "1000000000000000.0000000000"},
      {123456789012345.67, "123456789012346", "123456789012346.0", "1.23E+14", "123456789012346.0000000000"},
      {0.30000000000000004, "0.3", "00.3", "3.00E-01", "0.3000000000"},
      {3.0000000000000004e-05, "3E-05", "00.0", "3.00E-05", "0.0000300000"},
      {9.9999999999999991e-05, "0.0001", "00.0", "1.00E-04", "0.0001000000"},
      {99.950000000000003, "99.95", "100.0", "1.00E+02", "99.9500000000"},
      {99.949999999999903, "99.9499999999999", "99.9", "9.99E+01", "99.9500000000"},
  };
  for (const auto& c : doubles) {
    // Names the failing value in any mismatch inside this iteration.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(vb::DoubleText(c.value), c.text);
    EXPECT_EQ(vb::Format(c.value, "0#.0"), c.share);
    EXPECT_EQ(vb::Format(c.value, "0.00E+00"), c.scientific);
    EXPECT_EQ(vb::Format(c.value, "0.0000000000"), c.tenDecimals);
  }
  // Trailing zeros of the fifteen digits are dropped, so 1e300 keeps only "1" before the exponent,
  // while the largest double keeps all fifteen digits and rounds to "1.80" under the scientific
  // picture.
  EXPECT_EQ(vb::DoubleText(1e300), "1E+300");
  EXPECT_EQ(vb::DoubleText(-std::numeric_limits<double>::max()), "-1.79769313486232E+308");
  EXPECT_EQ(vb::Format(-std::numeric_limits<double>::max(), "0.00E+00"), "-1.80E+308");

  // Singles carry seven significant digits, and the fixed picture pads beyond them with zeros:
  // 16777215 gives "16777220.000", and the largest float gives 3402823 followed by zeros.
  const struct {
    float value;
    const char *text, *scientific, *threeDecimals;
  } singles[] = {
      {0.5f, "0.5", "5.00E-01", "0.500"},
      {2.5f, "2.5", "2.50E+00", "2.500"},
      {9.99499989f, "9.995", "1.00E+01", "9.995"},
      {9.99999975e-06f, "1E-05", "1.00E-05", "0.000"},
      {-0.0f, "0", "0.00E+00", "0.000"},
      {1234567.5f, "1234568", "1.23E+06", "1234568.000"},
      {1234568.5f, "1234568", "1.23E+06", "1234568.000"},
      {10000000.0f, "1E+07", "1.00E+07", "10000000.000"},
      {0.99999994f, "0.9999999", "1.00E+00", "1.000"},
      {3.40282347e+38f, "3.402823E+38", "3.40E+38", "340282300000000000000000000000000000000.000"},
      {1.40129846e-45f, "1.401298E-45", "1.40E-45", "0.000"},
      {1.17549435e-38f, "1.175494E-38", "1.18E-38", "0.000"},
      {0.100000001f, "0.1", "1.00E-01", "0.100"},
      {4.99999952f, "5", "5.00E+00", "5.000"},
      {16777215.0f, "1.677722E+07", "1.68E+07", "16777220.000"},
      {0.000123456746f, "0.0001234567", "1.23E-04", "0.000"},
      {123456.75f, "123456.8", "1.23E+05", "123456.800"},
  };
  for (const auto& c : singles) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(vb::SingleText(c.value), c.text);
    EXPECT_EQ(vb::Format(c.value, "0.00E+00"), c.scientific);
    EXPECT_EQ(vb::Format(c.value, "0.000"), c.threeDecimals);
  }
}

}  // namespace
