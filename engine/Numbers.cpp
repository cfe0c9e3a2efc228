// Syntax is checked here by hand; std::from_chars only converts text already known to be valid,
// because it would also take "nan", "inf" and stop silently inside "1e". Most numbers of the
// exchange table are short enough for an exact conversion by one multiplication or division.
#include "engine/Numbers.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
bool Digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool IsDigits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (!Digit(c)) return false;
  return true;
}

namespace {

// Powers of ten that are exact doubles.
constexpr double kExactPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The general conversion: the text rewritten in the form std::from_chars reads.
RealResult ConvertGeneral(std::string_view t) {
  RealResult r;
  std::string norm;
  norm.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '+' && i == 0) continue;
    norm.push_back(c == 'd' || c == 'D' || c == 'E' ? 'e' : c);
  }
  double v = 0.0;
  const auto res = std::from_chars(norm.data(), norm.data() + norm.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow to zero is harmless; overflow is not.
    if (v == 0.0 && norm.find("e-") != std::string::npos) {
      r.status = NumberStatus::Ok;
      r.value = 0.0;
      return r;
    }
    r.status = NumberStatus::OutOfRange;
    return r;
  }
  if (res.ec != std::errc() || res.ptr != norm.data() + norm.size() || !std::isfinite(v)) {
    r.status = NumberStatus::OutOfRange;
    return r;
  }
  r.status = NumberStatus::Ok;
  r.value = v;
  return r;
}

}  // namespace

RealResult ParseReal(std::string_view t) {
  RealResult r;
  size_t i = 0;
  const size_t n = t.size();
  bool negative = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  // The mantissa's digits as one integer (exact while there are at most 19 of them) and the
  // number of them after the point.
  uint64_t mantissa = 0;
  // Digits from `i` on into the mantissa; returns how many there were.
  const auto digits = [&] {
    const size_t from = i;
    for (; i < n; ++i) {
      const unsigned d = static_cast<unsigned char>(t[i]) - unsigned{'0'};
      if (d > 9) break;
      mantissa = mantissa * 10 + d;
    }
    return i - from;
  };
  size_t mantissaDigits = digits();
  int fractionDigits = 0;
  if (i < n && t[i] == '.') {
    ++i;
    const size_t fraction = digits();
    mantissaDigits += fraction;
    fractionDigits = static_cast<int>(std::min<size_t>(fraction, 1000));
  }
  if (mantissaDigits == 0) return r;
  const bool exact = mantissaDigits <= 19;
  int exponent = 0;
  if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    ++i;
    bool expNegative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
    size_t expDigits = 0;
    for (; i < n && Digit(t[i]); ++i, ++expDigits)
      if (exponent < 100000) exponent = exponent * 10 + (t[i] - '0');
    if (expDigits == 0) return r;
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return r;
  // Both operands exact, one correctly rounded operation: the same double as the general
  // conversion gives.
  const int scale = exponent - fractionDigits;
  if (exact && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    const double m = static_cast<double>(mantissa);
    const double v = scale >= 0 ? m * kExactPow10[scale] : m / kExactPow10[-scale];
    r.status = NumberStatus::Ok;
    r.value = negative ? -v : v;
    return r;
  }
  return ConvertGeneral(t);
}

IntResult ParseInt(std::string_view t) {
  IntResult r;
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  if (i == t.size()) return r;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (!Digit(t[i])) return r;
    v = v * 10 + (t[i] - '0');
    if (v > 2147483648LL) {
      r.status = NumberStatus::OutOfRange;
      return r;
    }
  }
  if (neg) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) {
    r.status = NumberStatus::OutOfRange;
    return r;
  }
  r.status = NumberStatus::Ok;
  r.value = v;
  return r;
}

}  // namespace engine
