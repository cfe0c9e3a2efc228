// Significant decimal digits of a double by exact integer arithmetic, with the standard
// library's conversion where a value is too large or too small for 128 bits.
#include "runtime/Digits.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vb {
namespace {

using u128 = unsigned __int128;

struct Powers {
  u128 v[39];
  constexpr Powers() : v{} {
    u128 p = 1;
    for (u128& x : v) {
      x = p;
      p *= 10;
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
  u128 num = m, den = 1;
  const u128 ten = kTen.v[k < 0 ? -k : k];
  if (k >= 0) {
    if (Bits(num) + Bits(ten) > 127) return false;
    num *= ten;
  } else {
    den = ten;
  }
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
  int binary = 0;
  const double fraction = std::frexp(x, &binary);  // x = fraction * 2^binary, fraction in [0.5, 1)
  auto m = static_cast<uint64_t>(std::ldexp(fraction, 53));
  int e = binary - 53;
  const int zeros = __builtin_ctzll(m);
  m >>= zeros;
  e += zeros;
  // log10(x) lies in [(binary - 1) log10(2), binary log10(2)); the guess is off by one at most.
  int power = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));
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
  for (int i = significant - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + q % 10);
    q /= 10;
  }
  exponent = power;
}

}  // namespace vb
