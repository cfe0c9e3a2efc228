// A caption that keeps its whole text in its box: a text that would not fit is drawn smaller,
// word-wrapped when the label wraps, down to a readable size; its tool tip then holds it whole.
#pragma once
#include <QLabel>

namespace ui {

class FittedLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  bool fits_ = true;  // as last painted
};

}  // namespace ui
