// The about window's design, its splash timer and its product information.
#include "shell/frmAbout.h"

#include <QFrame>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "platform/ui/Twips.h"
#include "runtime/Guard.h"
#include "shell/Globals.h"

namespace {
constexpr const char* kName = "frmAbout";
}

// Joins the three App version parts with dots, e.g. major 2, minor 1 and revision 7 give "Version
// 2.1.7".
std::string VersionText() {
  return "Version " + std::to_string(App::Major()) + "." + std::to_string(App::Minor()) + "." +
         std::to_string(App::Revision());
}

// Paints a landscape of width by height pixels for both the about and the splash window: a sky
// gradient from top to bottom, land over the lower 55 per cent, and a water band drawn over the
// land.
QPixmap ProductPicture(int width, int height) {
  QPixmap pm(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, QColor(170, 205, 235));
  sky.setColorAt(1, QColor(230, 240, 250));
  p.fillRect(pm.rect(), sky);
  // Land on both banks and the estuary widening towards the sea at the right.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 160, 90));
  p.drawRect(QRectF(0, height * 0.45, width, height * 0.55));
  QPainterPath water;
  water.moveTo(0, height * 0.68);
  // The upper bank falls from 68 to 48 per cent of the height across the width. The lower bank
  // comes back from the bottom right corner to 76 per cent at the left edge, so at height 100 the
  // water spans y 68–76 on the left and y 48–100 on the right.
  water.cubicTo(width * 0.4, height * 0.62, width * 0.7, height * 0.50, width, height * 0.48);
  water.lineTo(width, height);
  water.cubicTo(width * 0.7, height * 0.95, width * 0.4, height * 0.80, 0, height * 0.76);
  water.closeSubpath();
  QLinearGradient blue(0, 0, width, 0);
  blue.setColorAt(0, QColor(80, 130, 170));
  blue.setColorAt(1, QColor(30, 80, 140));
  p.setBrush(blue);
  p.drawPath(water);
  return pm;
}

frmAbout::frmAbout() : ui::Form(kName, Kind::TopLevel) {
  setWindowTitle("Product Information");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetDesignClientSize(5730, 3900);
  setStyleSheet("frmAbout { background: white; }");
  fraAbout = new QFrame(this);
  fraAbout->setObjectName("fraAbout");
  fraAbout->setFrameShape(QFrame::StyledPanel);
  ui::Place(fraAbout, 120, 60, 5490, 3120);
  tmrSplash = new ui::Timer("tmrSplash", this);
  Picture1 = new QLabel(fraAbout);
  Picture1->setObjectName("Picture1");
  ui::Place(Picture1, 120, 180, 1680, 1680);
  // The pixmap is made after Place so that it takes the label's final pixel size.
  Picture1->setPixmap(ProductPicture(Picture1->width(), Picture1->height()));
  Picture2 = new QLabel(fraAbout);
  Picture2->setObjectName("Picture2");
  ui::Place(Picture2, 120, 1920, 810, 810);
  Picture3 = new QLabel(fraAbout);
  Picture3->setObjectName("Picture3");
  ui::Place(Picture3, 990, 1920, 810, 810);
  lblProductName = new QLabel("<Product Name>", fraAbout);
  lblProductName->setObjectName("lblProductName");
  QFont big = lblProductName->font();
  big.setPointSize(20);
  big.setBold(true);
  lblProductName->setFont(big);
  ui::Place(lblProductName, 2040, 180, 3300, 600);
  lblVersion = new QLabel("Version <Application Version>", fraAbout);
  lblVersion->setObjectName("lblVersion");
  ui::Place(lblVersion, 2040, 840, 3300, 300);
  Line1 = new ui::Line("Line1", fraAbout);
  Line1->SetPoints(2040, 1260, 5340, 1260);
  lblCopyright = new QLabel(fraAbout);
  lblCopyright->setObjectName("lblCopyright");
  lblCopyright->setWordWrap(true);
  lblCopyright->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ui::Place(lblCopyright, 2040, 1380, 3300, 1620);
  cmdOK = new QPushButton("&Close", this);
  cmdOK->setObjectName("cmdOK");
  ui::Place(cmdOK, 4320, 3300, 1290, 420);
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
  connect(tmrSplash, &ui::Timer::Tick, this, &frmAbout::tmrSplash_Timer);
  // Fills a label with two centred discs on a transparent ground: colour a inset 4 pixels and
  // colour b inset 16, which leaves a 12-pixel ring. It reads the label's size, so it runs only
  // after the labels are placed.
  auto draw = [](QLabel* label, QColor a, QColor b) {
    QPixmap pm(label->size());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(a);
    p.drawEllipse(pm.rect().adjusted(4, 4, -4, -4));
    p.setBrush(b);
    p.drawEllipse(pm.rect().adjusted(16, 16, -16, -16));
    label->setPixmap(pm);
  };
  draw(Picture2, QColor(30, 80, 140), QColor(170, 205, 235));
  draw(Picture3, QColor(120, 160, 90), QColor(230, 240, 250));
}

// Fills the texts from App, then centres the window on the primary screen's available area; with
// no primary screen the window stays where it is. E.g. an area centred at (960, 540) and a 400 by
// 300 window give a top-left of (760, 390).
void frmAbout::Form_Load() {
  vb::Guard(kName, "Form_Load", [&] {
    lblProductName->setText(App::kProductName);
    lblVersion->setText(QString::fromStdString(VersionText()));
    lblCopyright->setText(
        "Screening the fate of a chemical released into an estuary.\n\n"
        "Copyright (c) the Tulmo developers.\n"
        "Water-quality engine, map layers and charts by the same team.");
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  });
}

// The timer is enabled before its interval is set to 4000 milliseconds; tmrSplash_Timer decides on
// which tick the window closes.
void frmAbout::EnableSplashTimer() {
  vb::Guard(kName, "EnableSplashTimer", [&] {
    tmrSplash->SetEnabled(true);
    tmrSplash->SetInterval(4000);
  });
}

// The first tick only marks tick_ and the second unloads, so with the 4000-millisecond interval
// the window closes about eight seconds after the timer is enabled.
void frmAbout::tmrSplash_Timer() {
  vb::Guard(kName, "tmrSplash_Timer", [&] {
    if (tick_.empty())
      tick_ = "True";
    else
      Unload();
  });
}

// Escape closes the window the same way the Close button does; every other key goes to ui::Form.
void frmAbout::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    cmdOK_Click();
    return;
  }
  ui::Form::keyPressEvent(event);
}

void frmAbout::cmdOK_Click() {
  vb::Guard(kName, "cmdOK_Click", [&] { Unload(); });
}
