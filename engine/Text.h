// Small text helpers shared by the readers and writers of the engine.
#pragma once

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

inline std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Control characters of a damaged file, shown as '?' so a message stays one readable line.
// Bytes above ASCII are kept: names may be written in the application's code page.
inline std::string Printable(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// The lines of a text as views into it: LF ends, a CR before the LF (or at the very end) dropped,
// no empty line after a last LF.
inline std::vector<std::string_view> SplitLines(std::string_view all) {
  std::vector<std::string_view> lines;
  lines.reserve(all.size() / 32 + 1);
  size_t at = 0;
  while (at < all.size()) {
    const size_t end = all.find('\n', at);
    std::string_view line = all.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return lines;
}

// Shortest round-trip-ish text of a double for messages and the listing ("%.6g").
std::string Num(double v);

}  // namespace engine
