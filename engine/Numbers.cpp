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
  const char* p = t.data();
  const char* const end = p + t.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // The mantissa's digits as one integer (exact while there are at most 19 of them) and the
  // number of them after the point.
  uint64_t mantissa = 0;
  const auto digits = [&] {
    const char* from = p;
    for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
      mantissa = mantissa * 10 + d;
    return static_cast<size_t>(p - from);
  };
  size_t mantissaDigits = digits();
  size_t fractionDigits = 0;
  if (p < end && *p == '.') {
    ++p;
    fractionDigits = digits();
    mantissaDigits += fractionDigits;
  }
  if (mantissaDigits == 0) return r;
  int exponent = 0;
  if (p < end) {
    const char c = static_cast<char>(*p | 0x20);  // E and D in either case
    if (c != 'e' && c != 'd') return r;
    ++p;
    bool expNegative = false;
    if (p < end && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
    const char* from = p;
    for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
      if (exponent < 100000) exponent = exponent * 10 + static_cast<int>(d);
    if (p == from || p != end) return r;
    if (expNegative) exponent = -exponent;
  }
  // Both operands exact, one correctly rounded operation: the same double as the general
  // conversion gives.
  const long scale = exponent - static_cast<long>(std::min<size_t>(fractionDigits, 1000));
  if (mantissaDigits <= 19 && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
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
