// Significant decimal digits of a double by exact integer arithmetic, with the standard
// library's conversion where a value is too large or too small for 128 bits.
#include "runtime/Digits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vb {
namespace {

using u128 = unsigned __int128;

struct Powers {
  u128 v[39];
  int bits[39];  // the bit length of each
  double real[77];  // 10^-38 to 10^38 as doubles, near enough to guess a power by
  constexpr Powers() : v{}, bits{}, real{} {
    u128 p = 1;
    for (int k = 0; k < 39; ++k) {
      v[k] = p;
      int n = 0;
      for (u128 q = p; q; q >>= 1) ++n;
      bits[k] = n;
      p *= 10;
    }
    double up = 1, down = 1;
    real[38] = 1;
    for (int k = 1; k <= 38; ++k) {
      up *= 10;
      down /= 10;
      real[38 + k] = up;
      real[38 - k] = down;
    }
  }
};
constexpr Powers kTen{};

int Bits(u128 v) {
  const auto hi = static_cast<uint64_t>(v >> 64), lo = static_cast<uint64_t>(v);
  if (hi) return 128 - __builtin_clzll(hi);
  return lo ? 64 - __builtin_clzll(lo) : 0;
}

void FromLibrary(double x, int significant, char* digits, int& exponent) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, significant - 1);
  const char* p = buf;
  for (int n = 0; *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int e = 0;
  for (; p < res.ptr; ++p) e = e * 10 + (*p - '0');
  exponent = negative ? -e : e;
}

// floor(m * 2^e * 10^k) and whether the rest is below, at or above one half (-1, 0, 1), or
// false when a factor does not fit in 127 bits.
bool Scale(uint64_t m, int e, int k, u128& whole, int& rest) {
  if (k > 38 || k < -38) return false;
  if (k >= 0) {
    if (64 - __builtin_clzll(m) + kTen.bits[k] > 127) return false;
    const u128 num = static_cast<u128>(m) * kTen.v[k];
    if (e >= 0) {
      if (Bits(num) + e > 127) return false;
      whole = num << e;
      rest = -1;
      return true;
    }
    // The usual case: a division by a power of two.
    if (-e > 127) return false;
    whole = num >> -e;
    const u128 r = num & ((static_cast<u128>(1) << -e) - 1), half = static_cast<u128>(1) << (-e - 1);
    rest = r < half ? -1 : r == half ? 0 : 1;
    return true;
  }
  u128 num = m, den = kTen.v[-k];
  if (e >= 0) {
    if (Bits(num) + e > 127) return false;
    num <<= e;
  } else {
    if (Bits(den) - e > 127) return false;
    den <<= -e;
  }
  whole = num / den;
  const u128 r = num - whole * den;
  const u128 twice = r << 1;  // den < 2^127, so no bit is lost
  rest = twice < den ? -1 : twice == den ? 0 : 1;
  return true;
}

}  // namespace

void SignificantDigits(double x, int significant, char* digits, int& exponent) {
  x = std::fabs(x);
  if (x == 0.0) {
    for (int i = 0; i < significant; ++i) digits[i] = '0';
    exponent = 0;
    return;
  }
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int field = static_cast<int>(bits >> 52);
  if (field == 0) {  // subnormal: far outside what the integers reach
    FromLibrary(x, significant, digits, exponent);
    return;
  }
  uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
  int e = field - 1075;
  const int zeros = __builtin_ctzll(m);
  m >>= zeros;
  e += zeros;
  // x lies in [2^b, 2^(b+1)), so its power of ten is floor(b log10 2) or one more.
  const int b = field - 1023;
  int power = (b * 78913) >> 18;
  if (power + 1 >= -38 && power + 1 <= 38 && x >= kTen.real[power + 1 + 38]) ++power;
  const uint64_t low = static_cast<uint64_t>(kTen.v[significant - 1]), high = low * 10;
  u128 whole = 0;
  int rest = 0;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 3 || !Scale(m, e, significant - 1 - power, whole, rest)) {
      FromLibrary(x, significant, digits, exponent);
      return;
    }
    if (whole >= high) ++power;
    else if (whole < low) --power;
    else break;
  }
  auto q = static_cast<uint64_t>(whole);
  if (rest > 0 || (rest == 0 && (q & 1))) ++q;
  if (q == high) {
    q = low;
    ++power;
  }
  // Two digits a step.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  int i = significant;
  while (i >= 2) {
    const auto pair = static_cast<unsigned>(q % 100);
    q /= 100;
    digits[--i] = kPairs[2 * pair + 1];
    digits[--i] = kPairs[2 * pair];
  }
  if (i == 1) digits[0] = static_cast<char>('0' + q);
  exponent = power;
}

}  // namespace vb
