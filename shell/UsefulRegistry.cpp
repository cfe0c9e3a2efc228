// Reading and writing one registry text value, and turning a short path into its long form.
#include "shell/UsefulRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "platform/registry/Registry.h"
#include "runtime/Guard.h"

namespace Useful {
namespace {

constexpr const char* kModule = "Useful";
// A value whose length plus one exceeds 255 comes back as "": 254 characters are kept, 255 are
// dropped.
constexpr std::size_t kBuffer = 255;

// The first set flag in this order chooses the root; CurrentUser and LocalMachine together give
// CurrentUser. No flag gives nothing, so a save or a read then does nothing.
std::optional<registry::Root> RootOf(const RegistryRoots& r) {
  if (r.ClassesRoot) return registry::Root::ClassesRoot;
  if (r.CurrentUser) return registry::Root::CurrentUser;
  if (r.LocalMachine) return registry::Root::LocalMachine;
  if (r.Users) return registry::Root::Users;
  if (r.CurrentConfig) return registry::Root::CurrentConfig;
  if (r.DynData) return registry::Root::DynData;
  return std::nullopt;
}

// The name the folder holds for the entry: itself when present, else an entry matching it
// ignoring letter case; nothing when there is none.
std::optional<std::string> DisplayName(const std::string& folder, const std::string& component) {
  QString dir = QString::fromStdString(folder);
  QString name = QString::fromStdString(component);
  // The exact name is tried first, so the folder is listed only when it is missing.
  if (QFileInfo::exists(dir + (dir.endsWith('/') ? "" : "/") + name)) return component;
  // Hidden and system entries take part in the match; "." and ".." do not.
  const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e.toStdString();
  return std::nullopt;
}

// The conversion; `complete` tells whether every component was found.
std::string Convert(const std::string& p, bool& complete) {
  complete = false;
  auto first = p.find('/');
  // A path without '/' or longer than 200 characters gives "" and an incomplete result.
  if (first == std::string::npos || p.size() > 200) return {};
  complete = true;
  // Everything up to and including the first slash is kept as it is: "/" for "/a/b", "rel/" for
  // "rel/x".
  std::string result = p.substr(0, first + 1);
  std::string rest = p.substr(first + 1);
  while (!rest.empty()) {
    std::string component;
    auto slash = rest.find('/');
    if (slash == std::string::npos) {
      component = rest;
      rest.clear();
    } else {
      component = rest.substr(0, slash);
      rest.erase(0, slash + 1);
    }
    // Doubled or trailing slashes give empty components, which are dropped: "/a//b/" becomes
    // "/a/b" when both entries exist.
    if (component.empty()) continue;
    if (result.empty() || result.back() != '/') result += '/';
    // A component the folder lacks is left out of the result and marks the result incomplete; the
    // walk goes on with the next component.
    if (auto name = DisplayName(result, component))
      result += *name;
    else
      complete = false;
  }
  return result;
}

}  // namespace

void SaveRegistryKey(const std::string& key, const std::string& name, const std::string& value,
                     const RegistryRoots& roots) {
  vb::Guard(kModule, "SaveRegistryKey", [&] {
    auto root = RootOf(roots);
    if (!root) return;
    registry::SetValue(*root, key, name, value);  // the outcome is not examined, as with the registry
  });
}

std::string GetRegistryKey(const std::string& key, const std::string& name, const RegistryRoots& roots) {
  std::string result;
  vb::Guard(kModule, "GetRegistryKey", [&] {
    auto root = RootOf(roots);
    if (!root) return;
    auto value = registry::QueryValue(*root, key, name);
    if (!value || value->size() + 1 > kBuffer) return;
    result = *value;
  });
  return result;
}

std::string ConvertSFNtoLFN(std::string path) {
  std::string result;
  vb::Guard(kModule, "ConvertSFNtoLFN", [&] {
    bool complete = false;
    // Completeness is ignored here, so a partial conversion is still returned.
    result = Convert(path, complete);
  });
  return result;
}

std::optional<std::string> ResolvedLongPath(const std::string& path) {
  bool complete = false;
  std::string result = Convert(path, complete);
  // Unlike ConvertSFNtoLFN, a path with any unfound component gives nothing.
  if (!complete) return std::nullopt;
  return result;
}

}  // namespace Useful
