// The legend's rows drawn from its map's layers and renderers, and the clicks on their switches.
#include "platform/map/Legend.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/map/Colors.h"
#include "platform/map/Map.h"
#include "runtime/Format.h"

namespace mapctl {

namespace {

// Sizes in pixels; rows never close up below kMinRowHeight.
constexpr int kMargin = 4;
constexpr int kBox = 12;
constexpr int kIndent = 8;
constexpr int kSwatchWidth = 16;
constexpr int kMinRowHeight = 11;

// Class bounds in the form of the window's figures, 0.00E+00; whole numbers below 1000 (the
// salinity classes, a bound of 0) stay plain.
QString NumberText(double v) {
  if (!std::isfinite(v)) return "-";
  // 12 prints as 12, while 12.5 or 1500 go through the scientific format.
  if (v == std::round(v) && std::fabs(v) < 1000) return QString::number(static_cast<int>(v));
  return QString::fromStdString(vb::Format(v, "0.00E+00"));
}

}  // namespace

// The scroll bar stays hidden until UpdateScrollBar finds rows taller than the widget; its value
// is the pixel offset scroll_ that painting and hit tests subtract.
Legend::Legend(QWidget* parent) : QWidget(parent), bar_(new QScrollBar(Qt::Vertical, this)) {
  bar_->hide();
  connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
    scroll_ = value;
    update();
  });
}

void Legend::UpdateScrollBar() {
  // 10 rows of 16 pixels plus margins give 168; in a 100 pixel widget the bar ranges 0 to 68.
  // scroll_ is reread because setRange can clamp the value.
  int total = static_cast<int>(entries_.size()) * RowHeight() + 2 * kMargin;
  int excess = std::max(0, total - height());
  int w = bar_->sizeHint().width();
  bar_->setGeometry(width() - w, 0, w, height());
  bar_->setRange(0, excess);
  bar_->setPageStep(std::max(1, height()));
  bar_->setSingleStep(RowHeight());
  bar_->setVisible(excess > 0);
  scroll_ = bar_->value();
}

void Legend::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateScrollBar();
}

void Legend::SetMapSource(Map* map) {
  map_ = map;
  Refresh(expanded_);
}

void Legend::SetBackColor(uint32_t bgr) {
  back_ = bgr;
  update();
}

QString Legend::RangeText(const ClassBreaksRenderer& renderer, int index, const double* minimum,
                          const double* maximum) {
  // Class k runs from break k-1 to break k; the outer classes take the data's minimum and maximum.
  // With one break 3 and data 1 to 5, class 0 reads 1 - 3 and class 1 reads 3 - 5; with data 1 to
  // 2, class 1 reads > 3.
  int last = renderer.ClassCount() - 1;
  double low = index > 0 ? renderer.Break(index - 1) : (minimum ? *minimum : 0);
  double high = index < last ? renderer.Break(index) : (maximum ? *maximum : 0);
  // An outer class whose data lie beyond its break is shown open rather than as "4 - 3".
  bool hasLow = index > 0 || (minimum && (index == last || *minimum < high));
  bool hasHigh = index < last || (maximum && (index == 0 || *maximum > low));
  if (hasLow && hasHigh) return NumberText(low) + " - " + NumberText(high);
  if (hasHigh) return "<= " + NumberText(high);
  if (hasLow) return "> " + NumberText(low);
  return "all values";
}

// Each layer gives a header row; expanded, it also gives one row per class of its renderer, or one
// unlabelled swatch row of its default symbol when it has none.
void Legend::Refresh(bool expanded) {
  expanded_ = expanded;
  entries_.clear();
  if (map_) {
    const LayerCollection& layers = map_->Layers();
    for (int i = 0; i < layers.Count(); ++i) {
      auto layer = layers.Item(i);
      entries_.push_back({i, true, layer->Visible(), QString::fromStdString(layer->Name()), layer->DefaultSymbol()});
      if (!expanded) continue;
      const auto& renderer = layer->Renderer();
      if (!renderer) {
        entries_.push_back({i, false, true, QString(), layer->DefaultSymbol()});
        continue;
      }
      // The renderer field's range over the features, Null and string values skipped; with no
      // numeric value both stay empty and the outer classes read open.
      std::optional<double> lo, hi;
      for (int f = 0; f < layer->FeatureCount(); ++f) {
        vb::Variant v = layer->Value(f, renderer->Field());
        if (v.IsNull() || v.IsString()) continue;
        double d = vb::CDbl(v);
        lo = lo ? std::min(*lo, d) : d;
        hi = hi ? std::max(*hi, d) : d;
      }
      for (int k = 0; k < renderer->ClassCount(); ++k)
        entries_.push_back({i, false, true, RangeText(*renderer, k, lo ? &*lo : nullptr, hi ? &*hi : nullptr),
                            renderer->ClassSymbol(k)});
    }
  }
  UpdateScrollBar();
  update();
}

void Legend::SetLayerVisible(int layer, bool visible) {
  // An index outside the layers is ignored; the header rows' marks are set in place rather than
  // rebuilt.
  if (!map_ || layer < 0 || layer >= map_->Layers().Count()) return;
  map_->Layers().Item(layer)->SetVisible(visible);
  for (Entry& e : entries_)
    if (e.Header && e.Layer == layer) e.Checked = visible;
  update();
  emit LayerVisibleChanged(layer, visible);
}

// Rows close up, down to a readable height, so that every class shows without scrolling; only
// when they would be smaller still does the scroll bar come.
int Legend::RowHeight() const {
  // With a 13 pixel font natural is 17; 20 rows in a 200 pixel widget need 348, so rows take
  // max(11, 192 / 20) = 11 and the bar scrolls the remaining 28.
  const int natural = std::max(fontMetrics().height(), kBox) + 4;
  const int rows = static_cast<int>(entries_.size());
  if (rows == 0 || rows * natural + 2 * kMargin <= height()) return natural;
  return std::max(kMinRowHeight, (height() - 2 * kMargin) / rows);
}

void Legend::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ColorFromBGR(back_));
  int h = RowHeight();
  int y = kMargin - scroll_;
  for (const Entry& e : entries_) {
    int right = bar_->isHidden() ? width() : bar_->x();
    QRect row(kMargin, y, right - 2 * kMargin, h);
    y += h;
    // Rows out of view are skipped, but y has already advanced so later rows keep their places.
    if (row.bottom() < 0 || row.top() > height()) continue;
    int mid = row.center().y();
    // The box shrinks with closed-up rows: an 11 pixel row gets a 9 pixel box.
    const int boxSize = std::min(kBox, h - 2);
    if (e.Header) {
      QRect box(row.left(), mid - boxSize / 2, boxSize, boxSize);
      p.setPen(palette().color(QPalette::Text));
      p.setBrush(palette().color(QPalette::Base));
      p.drawRect(box);
      if (e.Checked) {
        p.setPen(QPen(palette().color(QPalette::Text), 2));
        p.drawLine(box.left() + 2, mid, box.left() + boxSize / 2 - 1, box.bottom() - 2);
        p.drawLine(box.left() + boxSize / 2 - 1, box.bottom() - 2, box.right() - 2, box.top() + 2);
      }
      p.setPen(palette().color(QPalette::Text));
      DrawFitted(p, row.adjusted(boxSize + 6, 0, 0, 0), e.Text);
    } else {
      QRect swatch(row.left() + kIndent, mid - boxSize / 2, kSwatchWidth, boxSize);
      // Without an outline the border takes the fill colour, so the swatch shows no edge.
      p.setPen(QPen(ColorFromBGR(e.Swatch.Outline ? e.Swatch.OutlineColor : e.Swatch.Color), 0));
      p.setBrush(ColorFromBGR(e.Swatch.Color));
      p.drawRect(swatch);
      p.setPen(palette().color(QPalette::Text));
      DrawFitted(p, row.adjusted(kIndent + kSwatchWidth + 6, 0, 0, 0), e.Text);
    }
  }
}

// Range texts of small numbers run long in the narrow legend: a text that does not fit is drawn
// smaller, down to a readable size, and only then cut; its tool tip keeps it whole.
void Legend::DrawFitted(QPainter& p, const QRect& box, const QString& text) const {
  QFont f = font();
  // A font sized in pixels reports no point size; 8 points is then taken as the base.
  const double size = f.pointSizeF() > 0 ? f.pointSizeF() : 8.0;
  double scale = 1.0;
  const double need = QFontMetricsF(f).horizontalAdvance(text);
  if (need > box.width() && need > 0) scale = box.width() / need;
  // Rows closed up take a font that fits their height.
  const double high = QFontMetricsF(f).height();
  if (high > box.height() && high > 0) scale = std::min(scale, box.height() / high);
  // Text needing 120 pixels in an 80 pixel box scales by 0.67, so a 9 point font becomes 6 points,
  // the floor; text still too wide is elided at the end.
  if (scale < 1.0) f.setPointSizeF(std::max(6.0, size * scale));
  p.save();
  p.setFont(f);
  p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(f).elidedText(text, Qt::ElideRight, box.width()));
  p.restore();
}

bool Legend::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // Same row arithmetic as mousePressEvent, so the tip shows the full text of the row under the
    // pointer; returning true keeps Qt's own tool tip handling out.
    const int row = (help->pos().y() + scroll_ - kMargin) / RowHeight();
    if (row >= 0 && row < static_cast<int>(entries_.size()))
      QToolTip::showText(help->globalPos(), entries_[static_cast<size_t>(row)].Text, this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void Legend::mousePressEvent(QMouseEvent* event) {
  int h = RowHeight();
  // With 17 pixel rows and no scroll, a click at y 30 gives (30 - 4) / 17 = row 1.
  int row = (static_cast<int>(event->position().y()) + scroll_ - kMargin) / h;
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  const Entry& e = entries_[static_cast<size_t>(row)];
  // Only a header row toggles, and only from a click left of the box's right edge plus its gap;
  // clicks on a name or a class row do nothing.
  if (e.Header && event->position().x() < kMargin + kBox + 6) SetLayerVisible(e.Layer, !e.Checked);
}

// A wheel notch of 120 scrolls 30 pixels; setValue clamps to the range, which is 0 to 0 while
// everything fits.
void Legend::wheelEvent(QWheelEvent* event) { bar_->setValue(bar_->value() - event->angleDelta().y() / 4); }

}  // namespace mapctl
