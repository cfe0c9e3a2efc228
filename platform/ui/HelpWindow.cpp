// The help window: finding the help folder, showing its pages, and Back, Forward and Contents.
#include "platform/ui/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/ui/Form.h"

namespace ui {
namespace {

// Keeps at most one help window, built on the first request and deleted when it is closed, and
// shows in it a page found by searching the help folders in order. ShowHelp builds the viewer when
// the guarded pointer is empty, has it load the topic, then shows and activates it. HelpWindow and
// HelpBrowser read the same pointer and give null once the window has gone. Inside the viewer,
// Back and Forward follow the browser's own history. Contents loads kContents through the same
// folder search.
constexpr const char* kContents = "introduction.htm";

class HelpViewer : public QWidget {
 public:
  HelpViewer() {
    setObjectName("HelpWindow");
    setWindowTitle("Tulmo Help");
    // Like the platform's help window it has no owner: it neither keeps the program running nor
    // stays above the main window.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(720, 760);

    // A child of the window, so it is deleted along with the window when the window closes.
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpBrowser");
    // Relative links are followed inside the browser; with external links on, other schemes are
    // handed to the desktop instead of being loaded here.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    // The program's dialog font is small for reading pages.
    QFont font = browser_->font();
    font.setPointSizeF(10);
    browser_->setFont(font);

    auto* bar = new QToolBar(this);
    bar->setObjectName("HelpToolbar");
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle* style = QApplication::style();
    back_ = bar->addAction(style->standardIcon(QStyle::SP_ArrowBack), "Back");
    back_->setObjectName("HelpBack");
    back_->setShortcut(QKeySequence::Back);
    forward_ = bar->addAction(style->standardIcon(QStyle::SP_ArrowForward), "Forward");
    forward_->setObjectName("HelpForward");
    forward_->setShortcut(QKeySequence::Forward);
    contents_ = bar->addAction(style->standardIcon(QStyle::SP_DirHomeIcon), "Contents");
    contents_->setObjectName("HelpContents");
    // The history starts empty; from here on the availability signals connected below keep both
    // actions in step.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(contents_, &QAction::triggered, this, [this] { ShowTopic(kContents); });

    auto* layout = new QVBoxLayout(this);
    // No margins or spacing, so the toolbar and the page meet the window's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_);
  }

  QTextBrowser* Browser() const { return browser_; }

 protected:
  // Escape closes the window, as in every other window of the desktop; the page view passes it on.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      close();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 public:

  // The first folder in HelpFolders order that holds the topic wins. On success it returns true;
  // when no folder holds it, it shows a page listing every folder searched and returns false.
  bool ShowTopic(const QString& topic) {
    for (const QString& dir : HelpFolders()) {
      QFileInfo page(QDir(dir).filePath(topic));
      if (!page.isFile()) continue;
      // The page's own folder becomes the search path, so images and relative links inside it
      // resolve next to it.
      browser_->setSearchPaths({page.absolutePath()});
      const QUrl url = QUrl::fromLocalFile(page.absoluteFilePath());
      // Asking for the page already shown does not load it again.
      if (browser_->source() != url) browser_->setSource(url);
      return true;
    }
    QString folders;
    for (const QString& dir : HelpFolders()) folders += "<li>" + dir.toHtmlEscaped() + "</li>";
    browser_->clear();
    browser_->setHtml("<h2>Help page not found</h2><p>The help page <b>" + topic.toHtmlEscaped() +
                      "</b> was not found. It was looked for in these folders:</p><ul>" + folders + "</ul>");
    return false;
  }

 private:
  QTextBrowser* browser_ = nullptr;
  QAction* back_ = nullptr;
  QAction* forward_ = nullptr;
  QAction* contents_ = nullptr;
};

// The pointer is null again once the window deletes itself on close, so the next ShowHelp builds a
// fresh one.
QPointer<HelpViewer>& Viewer() {
  static QPointer<HelpViewer> viewer;
  return viewer;
}

}  // namespace

// The folders are tried in this order: next to the executable, in share/ui-tulmo/help one level
// above the executable's folder, then under the working directory. For an executable in
// /opt/t/bin, cleanPath turns the second into /opt/t/share/ui-tulmo/help.
QStringList HelpFolders() {
  const QString app = QCoreApplication::applicationDirPath();
  return {QDir::cleanPath(app + "/help"), QDir::cleanPath(app + "/../share/ui-tulmo/help"),
          QDir::cleanPath(QDir::currentPath() + "/help")};
}

// The window is shown even when the page is missing, so the user sees the not-found page; the
// return value tells the caller which case it was.
bool ShowHelp(const QString& topic) {
  if (!Viewer()) Viewer() = new HelpViewer;
  HelpViewer* viewer = Viewer();
  const bool found = viewer->ShowTopic(topic);
  viewer->show();
  ActivateForm(viewer);
  return found;
}

QWidget* HelpWindow() { return Viewer(); }
// Null while no help window exists.
QTextBrowser* HelpBrowser() { return Viewer() ? Viewer()->Browser() : nullptr; }

}  // namespace ui
