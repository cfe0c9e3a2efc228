// The file services: existence, deletion, copying, binary reading and writing, and CRLF text files
// in Windows-1252, each failure raised with the file's name and the system's reason.
#include "runtime/Files.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "runtime/VbError.h"

namespace fs = std::filesystem;

namespace vb {

namespace {

// Error 75 that names the file and the system's reason, so that a full disk or a folder in the
// way is said as such.
[[noreturn]] void RaiseAccess(const std::string& path, int error = errno) {
  // The system's reason is added only when the error number is nonzero. The writers clear errno
  // before a stream operation, so a failure that sets no errno gives just the message and the
  // quoted name.
  std::string description = StandardText(75) + ", '" + path + "'";
  if (error) description += ": " + std::string(std::strerror(error));
  Raise(75, {}, description);
}

}  // namespace

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  // stat follows links, so a link to a regular file counts as a file. The open below also makes an
  // unreadable file count as missing.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  return in.is_open();
}

void Kill(const std::string& path) {
  const fs::path p(path);
  const std::string name = p.filename().string();
  // Wildcards count only in the name part; a "*" in the folder part is taken literally.
  if (name.find_first_of("*?") == std::string::npos) {
    std::error_code ec;
    // symlink_status looks at a link itself, so the link is deleted, not its target, and even a
    // dangling link is removed. A folder raises 53 like a missing name.
    const auto status = fs::symlink_status(p, ec);
    if (ec || !fs::exists(status) || fs::is_directory(status)) Raise(53);
    // remove returns false when nothing was removed; ec.value() may then be zero, and the
    // description carries no reason.
    if (!fs::remove(p, ec) || ec) RaiseAccess(path, ec.value());
    return;
  }
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::error_code ec;
  std::vector<fs::path> matches;
  // An error opening or walking the folder ends the loop quietly; no matches then raises 53. All
  // matches are gathered first so that deleting does not disturb the iteration.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // With FNM_PERIOD a leading dot must be matched explicitly, so "*" leaves names such as
    // ".profile" alone.
    if (::fnmatch(name.c_str(), it->path().filename().c_str(), FNM_PERIOD) == 0) matches.push_back(it->path());
  }
  if (matches.empty()) Raise(53);
  // The first failure raises: matches before it are already gone, those after it remain.
  for (const fs::path& m : matches)
    if (!fs::remove(m, ec) || ec) RaiseAccess(m.string(), ec.value());
}

void FileCopy(const std::string& source, const std::string& target) {
  if (!FileExists(source)) Raise(53);
  std::error_code ec;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  // Any copy failure, on the source side too, is reported under the target's name.
  if (ec) RaiseAccess(target, ec.value());
}

int64_t FileLen(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) Raise(53);
  const auto size = fs::file_size(path, ec);
  // This 75 carries only the standard text, without the file's name.
  if (ec) Raise(75);
  return static_cast<int64_t>(size);
}

// ---- binary files

BinaryReader::BinaryReader(const std::string& path) {
  if (!FileExists(path)) Raise(53);
  in_.open(path, std::ios::binary);
  if (!in_) Raise(75);
  in_.seekg(0, std::ios::end);
  // The length is taken once, at opening; AtEnd compares the read position with it.
  length_ = static_cast<int64_t>(in_.tellg());
  in_.seekg(0, std::ios::beg);
}

void BinaryReader::ReadExact(char* buffer, std::size_t count) {
  if (!in_.is_open()) Raise(52);
  in_.read(buffer, static_cast<std::streamsize>(count));
  if (static_cast<std::size_t>(in_.gcount()) != count) {
    // Clearing the failed state keeps tellg from returning -1, so Position and Seek still work
    // after the 62.
    in_.clear();
    Raise(62);
  }
}

int32_t BinaryReader::ReadInt32() {
  unsigned char b[4];
  ReadExact(reinterpret_cast<char*>(b), 4);
  // Lowest byte first, whatever the host's order: bytes 01 00 00 00 give 1.
  const uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return static_cast<int32_t>(u);
}

float BinaryReader::ReadSingle() {
  const uint32_t u = static_cast<uint32_t>(ReadInt32());
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

std::string BinaryReader::ReadBytes(std::size_t count) {
  std::string s(count, '\0');
  // A zero count reads nothing, so it raises neither 52 on a closed reader nor 62 at the end.
  if (count) ReadExact(s.data(), count);
  return s;
}

int64_t BinaryReader::Position() {
  if (!in_.is_open()) Raise(52);
  return static_cast<int64_t>(in_.tellg());
}

bool BinaryReader::AtEnd() { return Position() >= length_; }

void BinaryReader::Seek(int64_t position) {
  if (!in_.is_open()) Raise(52);
  if (position < 0) Raise(63);
  // Clearing lets a seek follow a read that hit the end. A position past the end is accepted; the
  // next read there raises 62.
  in_.clear();
  in_.seekg(position, std::ios::beg);
}

void BinaryReader::Close() { in_.close(); }

BinaryWriter::BinaryWriter(const std::string& path) : path_(path) {
  std::error_code ec;
  // A folder is reported with EISDIR as its reason, without relying on what the failed open leaves
  // in errno.
  if (fs::is_directory(path, ec)) RaiseAccess(path, EISDIR);
  errno = 0;
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) RaiseAccess(path);
}

void BinaryWriter::WriteInt32(int32_t value) {
  const uint32_t u = static_cast<uint32_t>(value);
  // Lowest byte first, the order ReadInt32 expects.
  const char b[4] = {char(u & 0xFF), char(u >> 8 & 0xFF), char(u >> 16 & 0xFF), char(u >> 24 & 0xFF)};
  WriteBytes(std::string_view(b, 4));
}

void BinaryWriter::WriteSingle(float value) {
  uint32_t u;
  std::memcpy(&u, &value, sizeof u);
  WriteInt32(static_cast<int32_t>(u));
}

void BinaryWriter::WriteBytes(std::string_view bytes) {
  if (!out_.is_open()) Raise(52);
  errno = 0;
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out_) RaiseAccess(path_);
}

void BinaryWriter::Close() {
  if (!out_.is_open()) return;
  errno = 0;
  out_.close();
  if (!out_) RaiseAccess(path_);
}

// Closing here checks nothing, so a failure shows only through Close.
BinaryWriter::~BinaryWriter() {
  if (out_.is_open()) out_.close();
}

// ---- text files

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; 0 marks the five bytes the code page leaves undefined,
// which Windows carries over as the control characters of the same number.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t CodePointOf(unsigned char byte) {
  // Bytes outside 0x80 to 0x9F are the same as their code points. Undefined bytes also map to
  // themselves.
  if (byte < 0x80 || byte > 0x9F) return byte;
  const char16_t cp = kHighControls[byte - 0x80];
  return cp ? cp : byte;
}

// The byte of a code point, or '?' when the code page has none.
char ByteOf(uint32_t cp) {
  // Apart from the identity ranges, only the code points listed in the table map back. U+20AC
  // gives 0x80; U+0085 gives "?" because byte 0x85 stands for U+2026.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (unsigned b = 0x80; b <= 0x9F; ++b)
    if (CodePointOf(static_cast<unsigned char>(b)) == cp) return static_cast<char>(b);
  return '?';
}

// Three bytes at most suffice: CodePointOf never gives more than U+2122.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

namespace {
// Where the first byte outside ASCII stands, or the size: ASCII text is its own code-page text.
std::size_t AsciiPrefix(std::string_view text) {
  // Eight bytes at a time: every listing line passes through here.
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    // Any byte with its high bit set stops the eight-byte steps; the byte loop then finds its
    // exact place.
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}
}  // namespace

std::string ToWindows1252(std::string_view utf8) {
  const std::size_t ascii = AsciiPrefix(utf8);
  if (ascii == utf8.size()) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  out.append(utf8.substr(0, ascii));
  for (std::size_t i = ascii; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // 110xxxxx leads two bytes, 1110xxxx three, 11110xxx four. A stray continuation byte or 0xF8
    // and up gets 1, which is marked invalid. E2 82 AC gives U+20AC, written as 0x80.
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    uint32_t cp = len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    // A sequence cut short by the end of the text is invalid.
    bool ok = len > 1 && i + static_cast<std::size_t>(len) <= utf8.size();
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = cp << 6 | (cc & 0x3F);
    }
    if (!ok) {
      // Not UTF-8: the byte is taken as a code-page byte already.
      out += static_cast<char>(c);
      // Only the lead byte is passed through; its continuation bytes are handled one by one on
      // later turns.
      ++i;
      continue;
    }
    // Four-byte characters lie beyond the code page and become "?".
    out += ByteOf(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

std::string FromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(ch)));
  return out;
}

TextWriter::TextWriter(const std::string& path, Mode mode) : path_(path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) RaiseAccess(path, EISDIR);
  errno = 0;
  // Binary mode writes CRLF exactly as given, with no translation of line ends.
  out_.open(path, std::ios::binary | (mode == Mode::Append ? std::ios::app : std::ios::trunc));
  if (!out_) RaiseAccess(path);
}

void TextWriter::Write(std::string_view text) {
  if (!out_.is_open()) Raise(52);
  if (AsciiPrefix(text) == text.size()) pending_.append(text);
  else pending_.append(ToWindows1252(text));
  // The size is checked only here, after the text; the CRLF that WriteLine adds waits for the next
  // Write or Close.
  if (pending_.size() >= 1 << 16) WritePending();
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  pending_.append("\r\n");
}

void TextWriter::WritePending() {
  errno = 0;
  out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  // The buffer is emptied before the check, so data that failed to write is dropped when 75 is
  // raised.
  pending_.clear();
  if (!out_) RaiseAccess(path_);
}

void TextWriter::Close() {
  if (!out_.is_open()) return;
  WritePending();
  errno = 0;
  out_.close();
  if (!out_) RaiseAccess(path_);
}

TextWriter::~TextWriter() {
  if (!out_.is_open()) return;
  // The destructor writes the rest without checks; only Close reports a failed write.
  out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  out_.close();
}

TextReader::TextReader(const std::string& path) {
  if (!FileExists(path)) Raise(53);
  in_.open(path, std::ios::binary);
  if (!in_) Raise(75);
}

bool TextReader::AtEnd() {
  if (!in_.is_open()) Raise(52);
  return in_.peek() == std::char_traits<char>::eof();
}

std::string TextReader::ReadLine() {
  // A last line without a line end is still read once; the next call raises 62.
  if (AtEnd()) Raise(62);
  std::string line;
  for (int c; (c = in_.get()) != std::char_traits<char>::eof();) {
    if (c == '\n') break;
    if (c == '\r') {
      // CR followed by LF is one line end; a lone CR or LF ends a line as well.
      if (in_.peek() == '\n') in_.get();
      break;
    }
    line += static_cast<char>(c);
  }
  // Reading a last line without an ending sets the end-of-file flag; clearing it resets the stream
  // state before the next AtEnd.
  in_.clear();
  return FromWindows1252(line);
}

void TextReader::Close() { in_.close(); }

}  // namespace vb
