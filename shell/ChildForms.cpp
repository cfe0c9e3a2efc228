// The registry of child windows by name: a new window from its factory, and the one global
// instance of a window that has one.
#include "shell/ChildForms.h"

#include <QPointer>
#include <map>

#include "platform/ui/Forms.h"
#include "runtime/VbError.h"

namespace ChildForms {
namespace {

// Created on the first call. std::less<> lets Find look up a string_view without building a
// string.
std::map<std::string, Window, std::less<>>& Windows() {
  static std::map<std::string, Window, std::less<>> windows;
  return windows;
}
// QPointer turns null when its form is deleted elsewhere, and GlobalIfLoaded then treats the kind
// as having no instance.
std::map<Kind, QPointer<ui::Form>>& Globals() {
  static std::map<Kind, QPointer<ui::Form>> globals;
  return globals;
}

bool ServesATable(Kind kind) { return kind == Kind::List || kind == Kind::Editor; }

// The one window registered for the kind and table (no table for a window of another kind).
const std::pair<const std::string, Window>* Registered(Kind kind, std::optional<records::RecordTable> table) {
  // A linear scan that can return the first match, because Add keeps at most one window per kind
  // and table. A table of nullopt matches only windows without a table.
  for (const auto& entry : Windows())
    if (entry.second.kind == kind && entry.second.table == table) return &entry;
  return nullptr;
}

const std::pair<const std::string, Window>& RegisteredFor(Kind kind, records::RecordTable table) {
  if (const auto* entry = Registered(kind, table)) return *entry;
  // A missing registration raises with the kind's word and the table's number. Any kind other than
  // Editor is worded "list", so table 3 gives "No list registered for table 3.".
  vb::Raise(vb::kProgrammingError, "",
            "Programming error. Case not coded. No " + std::string(kind == Kind::Editor ? "editor" : "list") +
                " registered for table " + std::to_string(static_cast<int>(table)) + ".");
}

[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
  vb::Raise(vb::kProgrammingError, "",
            "Programming error. Window '" + name + "' cannot be registered: " + why + ".");
}

void Add(const std::string& name, Window window) {
  if (window.kind == Kind::None) Refuse(name, "it names no kind");
  if (!window.make) Refuse(name, "it has no factory");
  // A List or Editor must have a table, and every other kind must have none. A List without a
  // table gives true against false and is refused.
  if (ServesATable(window.kind) != window.table.has_value())
    Refuse(name, ServesATable(window.kind) ? "a list or editor names its table" : "only a list or editor has a table");
  // One list and one editor per table, one window of each other kind, or nobody could tell which
  // one to open.
  if (const auto* known = Registered(window.kind, window.table); known && known->first != name)
    Refuse(name, ServesATable(window.kind)
                     ? "its table's " + std::string(window.kind == Kind::List ? "list" : "editor") + " is '" +
                           known->first + "'"
                     : "its kind's window is '" + known->first + "'");
  // operator[] replaces an earlier window of the same name, since the uniqueness check above
  // ignores an entry under this name.
  Windows()[name] = std::move(window);
}

}  // namespace

// Accepted only for kinds other than List and Editor, which Add refuses without a table.
void Register(const std::string& name, Kind kind, Factory make) { Add(name, {kind, std::nullopt, std::move(make)}); }

void Register(const std::string& name, Kind kind, records::RecordTable table, Factory make) {
  Add(name, {kind, table, std::move(make)});
}

bool Known(std::string_view name) { return Find(name) != nullptr; }

const Window* Find(std::string_view name) {
  auto it = Windows().find(name);
  return it == Windows().end() ? nullptr : &it->second;
}

std::string NameOf(Kind kind, records::RecordTable table) { return RegisteredFor(kind, table).first; }

// Each call builds a new form through the factory, and the registry keeps no pointer to it.
ui::Form* New(Kind kind, records::RecordTable table) { return RegisteredFor(kind, table).second.make(); }

ui::Form* GlobalIfLoaded(Kind kind) {
  auto it = Globals().find(kind);
  // Null when the kind has never been created, its form was deleted, or the form is no longer
  // loaded.
  if (it == Globals().end() || !it->second || !ui::IsLoaded(it->second.data())) return nullptr;
  return it->second.data();
}

ui::Form& Global(Kind kind) {
  if (ui::Form* loaded = GlobalIfLoaded(kind)) return *loaded;
  // Looks only for a registration without a table, so List and Editor never match and raise.
  const auto* window = Registered(kind, std::nullopt);
  if (!window)
    vb::Raise(vb::kProgrammingError, "",
              "Programming error. Case not coded. No window of kind " + std::to_string(static_cast<int>(kind)) +
                  " registered.");
  ui::Form* form = window->second.make();
  // A later call after this form unloads makes a fresh one, and the new pointer overwrites this
  // entry.
  Globals()[kind] = form;
  form->Load();
  return *form;
}

bool RunGoesOn() {
  // The cast gives null when no calculation window is loaded or the loaded form does not derive
  // from CalculationWindow, and then no run is reported.
  const auto* calc = dynamic_cast<const CalculationWindow*>(GlobalIfLoaded(Kind::Calculation));
  return calc && calc->Running();
}

}  // namespace ChildForms
