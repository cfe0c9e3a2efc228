// The checked arithmetic: each operation raises the runtime's error where a float would turn
// infinite or NaN.
#include "runtime/Math.h"

#include <cfloat>
#include <cmath>

#include "runtime/VbError.h"

namespace vb {

// Passes a finite value through unchanged; NaN raises 5 (invalid argument) before infinity is
// tested and raises 6 (overflow).
double Checked(double x) {
  if (std::isnan(x)) Raise(5);
  if (std::isinf(x)) Raise(6);
  return x;
}

double Div(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) Raise(5);
  // This test comes after the NaN check, so 0/0 raises 5 rather than 11, while 1/0 raises 11.
  if (b == 0.0) Raise(11);
  const double r = a / b;
  if (std::isinf(r)) Raise(6);
  return r;
}

double Log(double x) {
  if (!(x > 0.0)) Raise(5);
  return Checked(std::log(x));
}

double Sqr(double x) {
  if (!(x >= 0.0)) Raise(5);
  return std::sqrt(x);
}

double Pow(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) Raise(5);
  // A negative base with a fractional power has no real result: Pow(-8, 0.5) raises 5, while
  // Pow(-8, 3) gives -512.
  if (a < 0.0 && b != std::floor(b)) Raise(5);
  if (a == 0.0 && b < 0.0) Raise(5);
  const double r = std::pow(a, b);
  if (std::isinf(r)) Raise(6);
  if (std::isnan(r)) Raise(5);
  return r;
}

double Exp(double x) {
  if (std::isnan(x)) Raise(5);
  const double r = std::exp(x);
  if (std::isinf(r)) Raise(6);
  return r;
}

float ToSingle(double x) {
  if (std::isnan(x)) Raise(5);
  if (std::fabs(x) > static_cast<double>(FLT_MAX)) Raise(6);
  return static_cast<float>(x);
}

int32_t IntDiv(int32_t a, int32_t b) {
  if (b == 0) Raise(11);
  // INT32_MIN / -1 would be 2147483648, one past the largest int32_t.
  if (a == INT32_MIN && b == -1) Raise(6);
  return a / b;
}

double Fix(double x) { return std::trunc(Checked(x)); }
double Int(double x) { return std::floor(Checked(x)); }

}  // namespace vb
