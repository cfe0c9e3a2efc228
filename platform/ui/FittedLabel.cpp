// The fitted caption: the smallest readable font that holds the text, else the lines that fit.
#include "platform/ui/FittedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

namespace ui {

void FittedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect box = contentsRect();
  const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
  QFont f = font();
  for (;;) {
    const QRect need = QFontMetrics(f).boundingRect(box, flags, text());
    fits_ = need.width() <= box.width() && need.height() <= box.height();
    if (fits_ || f.pointSizeF() <= 6.5) break;
    f.setPointSizeF(f.pointSizeF() - 0.5);
  }
  p.setFont(f);
  p.setPen(palette().color(foregroundRole()));
  if (fits_ || !wordWrap()) {
    p.drawText(box, fits_ ? flags : (flags & ~Qt::AlignHCenter & ~Qt::AlignRight) | Qt::AlignLeft,
               fits_ ? text() : QFontMetrics(f).elidedText(text(), Qt::ElideRight, box.width()));
    return;
  }
  // Too long even so: the lines that fit, the last of them ending in an ellipsis, so that no
  // line is drawn half.
  const QFontMetrics m(f);
  QTextLayout layout(text(), f);
  layout.beginLayout();
  int y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(box.width());
    const bool last = y + 2 * m.lineSpacing() > box.height();
    const QString part = last ? m.elidedText(text().mid(line.textStart()), Qt::ElideRight, box.width())
                              : text().mid(line.textStart(), line.textLength());
    p.drawText(QRect(box.left(), box.top() + y, box.width(), m.lineSpacing()), Qt::AlignLeft | Qt::AlignTop, part);
    y += m.lineSpacing();
    if (last) break;
  }
  layout.endLayout();
}

bool FittedLabel::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    if (fits_)
      QToolTip::hideText();
    else
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
    return true;
  }
  return QLabel::event(e);
}

}  // namespace ui
