// The registry stand-in's INI files: reading and writing one root's sections, with keys and names
// matched ignoring case and values escaped so they are kept whole.
#include "platform/registry/Registry.h"

#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

namespace registry {
namespace {

struct Entry {
  std::string name, value;
};
struct Section {
  std::string key;
  std::vector<Entry> entries;
};

// Holds the folder set by SetFolder. It stays empty until then, and while empty, Folder falls back
// to the user's config location.
std::filesystem::path& FolderOverride() {
  static std::filesystem::path folder;
  return folder;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Backslashes, line ends, "=" and "[" / "]" are escaped so any text survives a round trip.
std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      // Escaping = keeps the first raw = on a line as the name/value split. Escaping brackets
      // keeps an entry line from looking like a section header to ReadRoot. For example, "a=b" is
      // written as a\eb.
      case '=': out += "\\e"; break;
      case '[': out += "\\o"; break;
      case ']': out += "\\c"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as is. An unknown escape such
    // as \x yields the character after the backslash.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 'e' ? '=' : c == 'o' ? '[' : c == 'c' ? ']' : c;
  }
  return out;
}

// Slashes become backslashes and leading and trailing ones are stripped, so "/Software/App/" and
// "Software\App" name the same section.
std::string Normalised(std::string_view key) {
  std::string k(key);
  std::replace(k.begin(), k.end(), '/', '\\');
  while (!k.empty() && k.back() == '\\') k.pop_back();
  while (!k.empty() && k.front() == '\\') k.erase(k.begin());
  return k;
}

std::filesystem::path FileOf(Root root) { return Folder() / (std::string(RootName(root)) + ".ini"); }

// A missing file reads as no sections. Lines before the first header, or lines without =, are
// dropped, and a trailing \r is removed so CRLF files read the same.
std::vector<Section> ReadRoot(Root root) {
  std::vector<Section> sections;
  std::ifstream in(FileOf(root), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections.push_back({Unescape(line.substr(1, line.size() - 2)), {}});
    } else if (!sections.empty()) {
      auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      sections.back().entries.push_back({Unescape(line.substr(0, eq)), Unescape(line.substr(eq + 1))});
    }
  }
  return sections;
}

// The whole root is written to a .tmp file and then renamed over the target, so a failed write
// leaves the previous file in place. A failed directory creation shows up as the stream failing to
// open.
bool WriteRoot(Root root, const std::vector<Section>& sections) {
  std::error_code ec;
  std::filesystem::create_directories(Folder(), ec);
  std::filesystem::path target = FileOf(root);
  std::filesystem::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const Section& s : sections) {
      out << '[' << Escape(s.key) << "]\n";
      for (const Entry& e : s.entries) out << Escape(e.name) << '=' << Escape(e.value) << '\n';
    }
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temp, target, ec);
  return !ec;
}

// Returns the first section that matches ignoring case. The pointer points into the vector and is
// good only until the vector grows.
Section* FindSection(std::vector<Section>& sections, std::string_view key) {
  for (Section& s : sections)
    if (SameText(s.key, key)) return &s;
  return nullptr;
}

}  // namespace

const char* RootName(Root root) {
  switch (root) {
    case Root::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case Root::CurrentUser: return "HKEY_CURRENT_USER";
    case Root::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case Root::Users: return "HKEY_USERS";
    case Root::CurrentConfig: return "HKEY_CURRENT_CONFIG";
    case Root::DynData: return "HKEY_DYN_DATA";
  }
  return "HKEY_LOCAL_MACHINE";
}

std::filesystem::path Folder() {
  if (!FolderOverride().empty()) return FolderOverride();
  QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // Without a config location, the files go under the system temp folder.
  if (config.isEmpty()) return std::filesystem::temp_directory_path() / "tulmo-registry";
  return std::filesystem::path(config.toStdString()) / "tulmo-registry";
}

void SetFolder(const std::filesystem::path& folder) { FolderOverride() = folder; }

bool KeyExists(Root root, std::string_view key) {
  auto sections = ReadRoot(root);
  return FindSection(sections, Normalised(key)) != nullptr;
}

bool CreateKey(Root root, std::string_view key) {
  auto sections = ReadRoot(root);
  std::string k = Normalised(key);
  // An existing key counts as success, and the file is not rewritten.
  if (FindSection(sections, k)) return true;
  sections.push_back({k, {}});
  return WriteRoot(root, sections);
}

bool SetValue(Root root, std::string_view key, std::string_view name, std::string_view value) {
  auto sections = ReadRoot(root);
  std::string k = Normalised(key);
  Section* s = FindSection(sections, k);
  // A missing key is created. A name that matches ignoring case has its value overwritten and
  // keeps its stored spelling.
  if (!s) {
    sections.push_back({k, {}});
    s = &sections.back();
  }
  auto it = std::find_if(s->entries.begin(), s->entries.end(), [&](const Entry& e) { return SameText(e.name, name); });
  if (it == s->entries.end())
    s->entries.push_back({std::string(name), std::string(value)});
  else
    it->value = std::string(value);
  return WriteRoot(root, sections);
}

// Each query rereads the file, so it sees whatever was last written there. A missing key or name
// gives no value.
std::optional<std::string> QueryValue(Root root, std::string_view key, std::string_view name) {
  auto sections = ReadRoot(root);
  Section* s = FindSection(sections, Normalised(key));
  if (!s) return std::nullopt;
  for (const Entry& e : s->entries)
    if (SameText(e.name, name)) return e.value;
  return std::nullopt;
}

}  // namespace registry
