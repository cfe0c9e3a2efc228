// The class-break renderer: the class of a value and each class's symbol.
#include "platform/map/Renderer.h"

#include <cmath>

#include "runtime/Variant.h"
#include "runtime/VbError.h"

namespace mapctl {

namespace {

constexpr int32_t kInvalidPropertyValue = 380;
constexpr int32_t kSubscriptOutOfRange = 9;

// Takes the 8-bit channel at shift from a and b and moves t of the way from one to the other,
// rounding half away from zero. For example, 0x00 to 0xFF at t 0.5 gives 127.5, which is stored as
// 0x80.
uint32_t Mix(uint32_t a, uint32_t b, int shift, double t) {
  double ca = (a >> shift) & 0xFFu, cb = (b >> shift) & 0xFFu;
  return static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
}

Symbol DefaultClassSymbol() {
  Symbol s;
  s.Color = ClassBreaksRenderer::kDefaultClassColor;
  return s;
}

}  // namespace

ClassBreaksRenderer::ClassBreaksRenderer() : symbols_(1, DefaultClassSymbol()) {}

// Breaks run from 0 to kMaxClassCount - 1, one fewer than classes. Resizing keeps existing breaks
// and symbols; new breaks get 0 and new symbols the default class symbol.
void ClassBreaksRenderer::SetBreakCount(int count) {
  if (count < 0 || count > kMaxClassCount - 1)
    vb::Raise(kInvalidPropertyValue, "ClassBreaksRenderer",
              "A renderer takes from 0 to " + std::to_string(kMaxClassCount - 1) + " breaks, not " +
                  std::to_string(count) + ".");
  breaks_.resize(static_cast<size_t>(count), 0.0);
  symbols_.resize(static_cast<size_t>(count) + 1, DefaultClassSymbol());
}

double ClassBreaksRenderer::Break(int index) const {
  if (index < 0 || index >= BreakCount()) vb::Raise(kSubscriptOutOfRange, "ClassBreaksRenderer");
  return breaks_[static_cast<size_t>(index)];
}

void ClassBreaksRenderer::SetBreak(int index, double value) {
  if (index < 0 || index >= BreakCount()) vb::Raise(kSubscriptOutOfRange, "ClassBreaksRenderer");
  breaks_[static_cast<size_t>(index)] = value;
}

Symbol& ClassBreaksRenderer::ClassSymbol(int index) {
  if (index < 0 || index >= ClassCount()) vb::Raise(kSubscriptOutOfRange, "ClassBreaksRenderer");
  return symbols_[static_cast<size_t>(index)];
}

const Symbol& ClassBreaksRenderer::ClassSymbol(int index) const {
  return const_cast<ClassBreaksRenderer*>(this)->ClassSymbol(index);
}

// Class k gets t = k / (n - 1), so the first class gets start and the last gets end; a single
// class gets start.
void ClassBreaksRenderer::RampColors(uint32_t start, uint32_t end) {
  int n = ClassCount();
  for (int k = 0; k < n; ++k) {
    double t = n > 1 ? static_cast<double>(k) / (n - 1) : 0.0;
    symbols_[static_cast<size_t>(k)].Color = Mix(start, end, 0, t) | Mix(start, end, 8, t) | Mix(start, end, 16, t);
  }
}

// Returns the first break the value does not exceed. With breaks 10 and 20, 10 is class 0, 15 is
// class 1 and 25 is class 2. A NaN fails each test and lands in the last class.
int ClassBreaksRenderer::ClassOf(double value) const {
  for (size_t i = 0; i < breaks_.size(); ++i)
    if (value <= breaks_[i]) return static_cast<int>(i);
  return BreakCount();
}

int ClassCountFromText(std::string_view text) {
  double value = 0;
  bool number = vb::ParseNumber(text, value) && std::isfinite(value);
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  double whole = number ? std::nearbyint(value) : 0;
  // Rounding comes before the range test, so 0.4 and 0.5 both round to 0 and are refused, while
  // 1.5 becomes 2.
  if (!number || whole < 1 || whole > ClassBreaksRenderer::kMaxClassCount)
    vb::Raise(kInvalidPropertyValue, "Validation",
              "The number of classes must be a whole number from 1 to " +
                  std::to_string(ClassBreaksRenderer::kMaxClassCount) + ".");
  return static_cast<int>(whole);
}

}  // namespace mapctl
