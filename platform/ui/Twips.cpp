// Placing controls by their twips geometry, and the screen size in twips (replaceable in tests).
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ui {
namespace {
// Function-local static, so the override is created on first use; it stays empty until
// SetScreenOverride is given a size, and Screen prefers it while it holds one.
std::optional<ScreenSize>& Override() {
  static std::optional<ScreenSize> size;
  return size;
}
}  // namespace

// std::lround rounds to the nearest whole pixel, halves away from zero, so a twips value that
// falls between pixels snaps to one of them.
int ToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
double ToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

// Left and top may come out negative, so a control can sit partly off its parent; width and height
// are clamped at zero.
void Place(QWidget* control, double left, double top, double width, double height) {
  control->setGeometry(ToPixels(left), ToPixels(top), std::max(0, ToPixels(width)),
                       std::max(0, ToPixels(height)));
}

// The getters read the widget's pixel geometry back, so a value set between pixels returns as a
// whole number of pixels times kTwipsPerPixel, not as it was given.
double LeftOf(const QWidget* control) { return ToTwips(control->x()); }
double TopOf(const QWidget* control) { return ToTwips(control->y()); }
double WidthOf(const QWidget* control) { return ToTwips(control->width()); }
double HeightOf(const QWidget* control) { return ToTwips(control->height()); }
void SetLeft(QWidget* control, double left) { control->move(ToPixels(left), control->y()); }
void SetTop(QWidget* control, double top) { control->move(control->x(), ToPixels(top)); }
void SetWidth(QWidget* control, double width) { control->resize(std::max(0, ToPixels(width)), control->height()); }
void SetHeight(QWidget* control, double height) {
  control->resize(control->width(), std::max(0, ToPixels(height)));
}

// An override wins over the real screen; with no primary screen the size of 1024 by 768 pixels is
// reported, and otherwise the full geometry is used.
ScreenSize Screen() {
  if (Override()) return *Override();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {ToTwips(1024), ToTwips(768)};
  QRect g = screen->geometry();
  return {ToTwips(g.width()), ToTwips(g.height())};
}

// Passing std::nullopt goes back to measuring the real screen.
void SetScreenOverride(std::optional<ScreenSize> size) { Override() = size; }

}  // namespace ui
