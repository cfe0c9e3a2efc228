// The designed windows' menu items, toolbar buttons, image list, progress bar, timer and line.
#include "platform/ui/Controls.h"

#include <QLabel>
#include <QLayout>
#include <QResizeEvent>

#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/ui/Twips.h"
#include "runtime/VbError.h"

namespace ui {

// A separator's caption becomes "-", the same text AddMenuItem takes to make one.
MenuItem::MenuItem(const QString& name, QAction* action, QMenu* menu, QObject* parent)
    : QObject(parent),
      caption_(action->isSeparator() ? std::string(1, '-') : action->text().toStdString()),
      action_(action),
      menu_(menu) {
  setObjectName(name);
  // Only an item without a submenu emits Click, because a top-level menu's action just opens its
  // menu.
  if (!menu) connect(action, &QAction::triggered, this, [this] { emit Click(); });
}

bool MenuItem::Enabled() const { return action_->isEnabled(); }
void MenuItem::SetEnabled(bool enabled) { action_->setEnabled(enabled); }
bool MenuItem::Visible() const { return action_->isVisible(); }
void MenuItem::SetVisible(bool visible) { action_->setVisible(visible); }
QString MenuItem::Shortcut() const { return action_->shortcut().toString(); }

// The Qt menu is named after the item with a suffix; for example, "mnuFile" gives "mnuFile_menu".
// The bar owns the item.
MenuItem* AddMenu(QMenuBar* bar, const QString& name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(name + "_menu");
  return new MenuItem(name, menu->menuAction(), menu, bar);
}

// The parent must come from AddMenu, because items made here have no menu and Menu() would give
// nothing to add to. The new item is owned by the parent's owner (the bar), so every item shares
// one owner instead of nesting.
MenuItem* AddMenuItem(MenuItem* parent, const QString& name, const QString& caption, const QKeySequence& shortcut) {
  QMenu* menu = parent->Menu();
  QAction* action = caption == "-" ? menu->addSeparator() : menu->addAction(caption);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return new MenuItem(name, action, nullptr, parent->parent());
}

ToolbarButton::ToolbarButton(const QString& key, int style, QAction* action, QObject* parent)
    : QObject(parent), key_(key), style_(style), action_(action) {
  setObjectName(key);
}

// Shrinks by half a point until every single word fits the width and the wrapped text fits the
// height, stopping at 6 points. The 10000-pixel rectangle stands for unlimited height. For
// example, a 9-point label tries 8.5, then 8, and so on.
void FitLabelFont(QLabel* label) {
  QFont f = label->font();
  auto fits = [&] {
    const QFontMetrics m(f);
    for (const QString& word : label->text().split(' '))
      if (m.horizontalAdvance(word) > label->width()) return false;
    const QRect need = m.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
    return need.height() <= label->height();
  };
  while (!fits() && f.pointSizeF() > 6.0) f.setPointSizeF(f.pointSizeF() - 0.5);
  label->setFont(f);
}

Toolbar::Toolbar(const QString& name, QWidget* parent) : QToolBar(parent) {
  setObjectName(name);
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(16, 16));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Buttons sit edge to edge, as designed in twips.
  layout()->setSpacing(0);
  layout()->setContentsMargins(0, 0, 0, 0);
}

// The icon size is the width per real button minus 8, kept between 10 and 16. For example, 200
// pixels over 10 buttons gives 12; separators are not counted. Vertical bars keep their size.
void Toolbar::resizeEvent(QResizeEvent* event) {
  // A bar placed narrower than its buttons need (a scaled-down window) takes smaller pictures
  // rather than pushing its last tools into the overflow menu.
  const auto buttons = std::count_if(buttons_.begin(), buttons_.end(),
                                     [](const ToolbarButton* b) { return b->Style() != tbrSeparator; });
  if (buttons > 0 && orientation() == Qt::Horizontal) {
    const int icon = std::clamp(event->size().width() / static_cast<int>(buttons) - 8, 10, 16);
    if (iconSize().width() != icon) setIconSize(QSize(icon, icon));
  }
  QToolBar::resizeEvent(event);
}

// A separator gets no tool tip and no click connection. Every button, separators included, is
// owned by the bar and listed in the order added.
ToolbarButton* Toolbar::AddButton(const QString& key, int style, const QString& toolTip, const QIcon& icon) {
  QAction* action = style == tbrSeparator ? addSeparator() : addAction(icon, toolTip);
  if (style != tbrSeparator) action->setToolTip(toolTip);
  auto* button = new ToolbarButton(key, style, action, this);
  if (style != tbrSeparator) connect(action, &QAction::triggered, this, [this, button] { emit ButtonClick(button); });
  buttons_.push_back(button);
  return button;
}

// Gives the first button whose key matches exactly, or nullptr when none does.
ToolbarButton* Toolbar::Button(std::string_view key) const {
  for (ToolbarButton* b : buttons_)
    if (b->Key() == key) return b;
  return nullptr;
}

ImageList::ImageList(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }

void ImageList::Add(const QString& key, const QIcon& image) { images_.emplace_back(key, image); }

// Indexes start at 1; anything outside 1..Count raises 35600.
QIcon ImageList::Image(int index) const {
  if (index < 1 || index > Count()) vb::Raise(35600);
  return images_[static_cast<std::size_t>(index - 1)].second;
}

// With duplicate keys, the first one added wins; an unknown key raises 35601.
QIcon ImageList::Image(std::string_view key) const {
  for (const auto& [k, icon] : images_)
    if (k.toStdString() == key) return icon;
  vb::Raise(35601);
}

std::string ImageList::Key(int index) const {
  if (index < 1 || index > Count()) vb::Raise(35600);
  return images_[static_cast<std::size_t>(index - 1)].first.toStdString();
}

ProgressBar::ProgressBar(const QString& name, QWidget* parent) : QProgressBar(parent) {
  setObjectName(name);
  setTextVisible(false);
  Sync();
}

// Raising the minimum pulls the value up with it, whereas SetValue raises 380 for an out-of-range
// value. The minimum is not checked against the maximum.
void ProgressBar::SetMin(float v) {
  min_ = v;
  if (value_ < min_) value_ = min_;
  Sync();
}

void ProgressBar::SetMax(float v) {
  max_ = v;
  if (value_ > max_) value_ = max_;
  Sync();
}

void ProgressBar::SetValue(float v) {
  if (v < min_ || v > max_) vb::Raise(380, "", "Invalid property value");
  value_ = v;
  Sync();
}

// Bounds and value are rounded to integers. If the maximum does not lie above the minimum, the
// range is widened by one; for example, a minimum and maximum of 5 become the range 5..6.
void ProgressBar::Sync() {
  int lo = static_cast<int>(std::lround(min_));
  int hi = static_cast<int>(std::lround(max_));
  if (hi <= lo) hi = lo + 1;  // an empty range would show the busy animation
  const int value = std::clamp(static_cast<int>(std::lround(value_)), lo, hi);
  if (lo == minimum() && hi == maximum() && value == this->value()) return;  // nothing moves
  // The bar would paint at once on a new value, flushing every pending paint of its window; it
  // asks for its own paint instead, handled with the others.
  const bool updates = updatesEnabled();
  setUpdatesEnabled(false);
  setRange(lo, hi);
  setValue(value);
  // Restores the caller's previous update state; if updates were already off, no paint is asked
  // for.
  setUpdatesEnabled(updates);
  if (updates) update();
}

Timer::Timer(const QString& name, QObject* parent) : QObject(parent) {
  setObjectName(name);
  connect(&timer_, &QTimer::timeout, this, [this] { emit Tick(); });
}

// The timer runs only while enabled with a positive interval, so an interval of 0 stops it. Each
// setter restarts the countdown from the beginning.
void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Sync();
}

void Timer::SetInterval(int ms) {
  interval_ = ms;
  Sync();
}

void Timer::Sync() {
  if (enabled_ && interval_ > 0)
    timer_.start(interval_);
  else
    timer_.stop();
}

Line::Line(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  // Mouse events pass through to the widgets beneath the line's box.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::SetPoints(double x1, double y1, double x2, double y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  Sync();
}

// The widget covers the bounding box of both endpoints in pixels, plus one. For example, a
// vertical line from (10,0) to (10,50) pixels gets a box 1 pixel wide and 51 pixels tall.
void Line::Sync() {
  int l = ToPixels(std::min(x1_, x2_)), t = ToPixels(std::min(y1_, y2_));
  int r = ToPixels(std::max(x1_, x2_)), b = ToPixels(std::max(y1_, y2_));
  setGeometry(l, t, r - l + 1, b - t + 1);
  update();
}

void Line::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(color_, 1));
  QPoint origin = pos();
  // The endpoints are held in twips in the parent's coordinates; subtracting the widget's position
  // turns them into coordinates inside its own box.
  p.drawLine(QPoint(ToPixels(x1_), ToPixels(y1_)) - origin, QPoint(ToPixels(x2_), ToPixels(y2_)) - origin);
}

}  // namespace ui
