// The collection of loaded forms: registration in load order, lookup by name, unloading.
#include "platform/ui/Forms.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace ui {
namespace {

// Forms are kept in load order as guarded pointers, so a deleted form becomes null instead of
// dangling.
std::vector<QPointer<QWidget>>& Registry() {
  static std::vector<QPointer<QWidget>> forms;
  return forms;
}

// Removes the entries of deleted forms; Forms and IsLoaded call this before they read the list.
void Prune() {
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }), r.end());
}

}  // namespace

// Registering a form that is already loaded, or a null one, does nothing.
void RegisterForm(QWidget* form) {
  if (!form || IsLoaded(form)) return;
  Registry().emplace_back(form);
}

std::vector<QWidget*> Forms() {
  Prune();
  std::vector<QWidget*> out;
  for (const auto& p : Registry()) out.push_back(p.data());
  return out;
}

// The name is read as UTF-8 and compared without regard to case; the first match in load order
// wins.
QWidget* FindForm(std::string_view name) {
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  for (QWidget* w : Forms())
    if (w->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

bool IsLoaded(const QWidget* form) {
  if (!form) return false;
  Prune();
  for (const auto& p : Registry())
    if (p.data() == form) return true;
  return false;
}

// The property lets the form's close handler tell a close from code apart from one by the user. It
// is cleared only if the form still exists after closing. A living form that refused to close
// stays registered and gives false. Otherwise it is removed and deleted later, and true is
// returned even when closing had already destroyed it.
bool UnloadForm(QWidget* form) {
  if (!form) return false;
  QPointer<QWidget> guard(form);
  form->setProperty(kUnloadByCode, true);
  const bool closed = form->close();
  if (guard) form->setProperty(kUnloadByCode, QVariant());
  if (!closed && guard) return false;  // its close handler refused
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [form](const QPointer<QWidget>& p) { return p.data() == form; }),
          r.end());
  if (guard) guard->deleteLater();
  return true;
}

// Handles pending events except user input, so clicks and keys wait until the caller returns to
// the event loop.
void DoEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace ui
