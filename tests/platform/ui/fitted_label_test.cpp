// The fitted caption: a text that fits, or fits once drawn smaller, keeps no tool tip; one that
// does not fit even at the smallest size is shown whole in its tool tip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <string>

#include "platform/ui/FittedLabel.h"

namespace {

// Paints the label as the screen would, then hovers it and returns the tool tip shown, if any.
QString HoverTip(ui::FittedLabel& label) {
  label.grab();
  QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&label, &hover);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(FittedLabel, OnlyATextThatCannotBeFittedKeepsItWholeInTheToolTip) {
  const QString words = "Concentration in the benthic fish at the mouth of the estuary";
  const int natural = QFontMetrics(QApplication::font()).horizontalAdvance(words);
  ASSERT_GT(QApplication::font().pointSizeF(), 7.5) << "the default font leaves no room to shrink";
  struct Case {
    const char* name;
    QString text;
    int width, height;
    bool wrap;
    bool tip;
  };
  const Case cases[] = {
      {"fits as it is", "Run", 200, 30, false, false},
      {"fits once smaller", words + " ", natural * 9 / 10, 30, false, false},
      {"fits once wrapped", words + "  ", natural / 2 + 20, 80, true, false},
      {"one line too long", words + " (one line)", natural / 4, 30, false, true},
      {"wrapped, too many lines", words + " (wrapped) " + words, natural / 3, 30, true, true},
  };
  for (const Case& c : cases) {
    ui::FittedLabel label(c.text);
    label.setWordWrap(c.wrap);
    label.resize(c.width, c.height);
    label.show();
    const QString shown = HoverTip(label);
    if (c.tip)
      EXPECT_EQ(shown.toStdString(), c.text.toStdString()) << c.name;
    else
      EXPECT_NE(shown.toStdString(), c.text.toStdString()) << c.name;
    // A tool tip the program set itself is kept as it is.
    label.setToolTip("own tip " + c.text);
    EXPECT_EQ(HoverTip(label).toStdString(), ("own tip " + c.text).toStdString()) << c.name;
    QToolTip::hideText();
  }
}

}  // namespace
