// The significant decimal digits of a number, rounded on its exact binary value as the standard
// library's scientific text with a precision rounds them (an exact half to the even digit).
#pragma once

namespace vb {

// |x| rounded to `significant` digits (1 to 17): `digits` gets exactly that many characters
// ("1234567" for 1.234567e+08 at 7) and `exponent` the power of ten of the first one; zero gives
// all zeros and exponent 0. x must be finite. The same digits as
// std::to_chars(..., std::chars_format::scientific, significant - 1), made with integer
// arithmetic where the value allows it: listings write tens of thousands of numbers per selection.
void SignificantDigits(double x, int significant, char* digits, int& exponent);

}  // namespace vb
