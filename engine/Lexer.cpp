// The lexer works on whole lines (CR before LF dropped, tabs read as blanks) and never
// looks ahead beyond the token it returns, so free texts can be cut differently from names.
#include "engine/Lexer.h"

#include <algorithm>

#include "engine/Messages.h"
#include "engine/Text.h"

namespace engine {

// Cuts the engine input into tokens on demand, using a line and column cursor over a private copy
// of the text. Tabs in the copy are turned into blanks before the copy is split, because the line
// views point into it and must see no later change. SkipToToken moves past blanks, empty lines and
// comments. Next cuts one raw value, quoted name, N*V repetition or #k delimiter. NextFreeText
// takes a title-like quoted text, and ExpectEndOfLine moves on only when the line holds nothing
// more. Every error goes through Fail with a position from Where.
Lexer::Lexer(std::string fileName, std::string_view bytes) : file_(std::move(fileName)), text_(bytes) {
  std::replace(text_.begin(), text_.end(), '\t', ' ');
  lines_ = SplitLines(text_);
}

std::string Lexer::Where(int line, int col) const {
  return file_ + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + context_;
}

// A longer source keeps only its first 37 characters, so a 50-character token shows as 37
// characters plus "..." inside the quotes.
std::string Shown(const Token& t) {
  if (t.kind == Token::End) return "end of file";
  std::string s = Printable(t.source);
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return "'" + s + "'";
}

// Stops with pos_ on a character that is neither blank nor the comment character, or with line_
// past the last line. A comment ends the whole rest of its line.
void Lexer::SkipToToken() {
  while (!AtEnd()) {
    const std::string_view s = lines_[line_];
    while (pos_ < s.size() && s[pos_] == ' ') ++pos_;
    if (pos_ < s.size() && s[pos_] != comment_) return;
    ++line_;
    pos_ = 0;
  }
}

// A quote closes only when it is followed by the line's end, a blank or the comment character. So
// in 'a'b c' the quote after a is passed over, and the text is a'b c.
size_t Lexer::CloseQuote(std::string_view s, size_t open) const {
  for (size_t q = open + 1; q < s.size(); ++q) {
    if (s[q] != '\'') continue;
    if (q + 1 == s.size() || s[q + 1] == ' ' || s[q + 1] == comment_) return q;
  }
  return std::string::npos;
}

Token Lexer::Next() {
  SkipToToken();
  Token t;
  if (AtEnd()) {
    t.kind = Token::End;
    t.line = static_cast<int>(lines_.size());
    t.col = lines_.empty() ? 1 : static_cast<int>(lines_.back().size()) + 1;
    if (t.line == 0) t.line = 1;
    return t;
  }
  const std::string_view s = lines_[line_];
  const size_t start = pos_;
  t.line = static_cast<int>(line_) + 1;
  t.col = static_cast<int>(start) + 1;
  auto isStop = [&](size_t i) { return i >= s.size() || s[i] == ' ' || s[i] == comment_; };
  auto quoted = [&](size_t open) {
    const size_t close = CloseQuote(s, open);
    if (close == std::string::npos)
      Fail(Where(t.line, static_cast<int>(open) + 1), Msg::UnclosedQuote);
    t.kind = Token::Quoted;
    t.text = s.substr(open + 1, close - open - 1);
    pos_ = close + 1;
  };

  // d marks the end of a leading digit run. Only digits directly followed by '*' make a
  // repetition, so 12 alone is an ordinary raw value.
  size_t d = start;
  while (d < s.size() && s[d] >= '0' && s[d] <= '9') ++d;
  if (s[start] == '\'') {
    quoted(start);
  } else if (d > start && d < s.size() && s[d] == '*') {
    // N*V: one token; the reader expands it lazily.
    const std::string_view count = s.substr(start, d - start);
    const size_t v = d + 1;
    if (v < s.size() && s[v] == '\'') {
      quoted(v);
    } else {
      size_t e = v;
      while (!isStop(e)) ++e;
      if (e == v) {
        t.source = s.substr(start, e - start);
        Fail(Where(t.line, t.col), Msg::RepeatWithoutValue, t.source);
      }
      t.kind = Token::Raw;
      t.text = s.substr(v, e - v);
      pos_ = e;
    }
    t.repeated = true;
    // Accumulation stops as soon as n passes kMaxRepeat, so a long digit run cannot overflow. For
    // example, 5*2.5 gives repeat 5, text 2.5 and source 5*2.5.
    long n = 0;
    for (char c : count) {
      n = n * 10 + (c - '0');
      if (n > kMaxRepeat) break;
    }
    t.source = s.substr(start, pos_ - start);
    if (n <= 0) Fail(Where(t.line, t.col), Msg::RepeatCountZero, t.source);
    if (n > kMaxRepeat) Fail(Where(t.line, t.col), Msg::RepeatCountLarge, t.source, kMaxRepeat);
    t.repeat = static_cast<int>(n);
    return t;
  } else {
    size_t e = start;
    while (!isStop(e)) ++e;
    t.kind = Token::Raw;
    t.text = s.substr(start, e - start);
    pos_ = e;
    // Only #1 to #9 are delimiters, and #, #0 and #12 stop with BadDelimiter. Fail never returns,
    // so k[0] is read only when k holds one digit.
    if (t.text[0] == '#') {
      const std::string k = t.text.substr(1);
      if (k.size() != 1 || k[0] < '1' || k[0] > '9')
        Fail(Where(t.line, t.col), Msg::BadDelimiter, t.text);
      t.kind = Token::Delimiter;
      t.delimiter = k[0] - '0';
    }
  }
  t.source = s.substr(start, pos_ - start);
  return t;
}

Token Lexer::NextFreeText() {
  SkipToToken();
  // pos_ is on a character here unless the input is at its end, because SkipToToken never stops at
  // a line's end.
  if (AtEnd() || lines_[line_][pos_] != '\'') return Next();  // the caller reports it
  const std::string_view s = lines_[line_];
  Token t;
  t.line = static_cast<int>(line_) + 1;
  t.col = static_cast<int>(pos_) + 1;
  size_t close = std::string::npos;
  // Scans backward, so the last quote followed only by blanks or a comment closes the text and
  // inner quotes are kept. For example, 'km 12's' ; note gives km 12's.
  for (size_t q = s.size(); q-- > pos_ + 1;) {
    if (s[q] != '\'') continue;
    size_t r = q + 1;
    while (r < s.size() && s[r] == ' ') ++r;
    if (r == s.size() || s[r] == comment_) {
      close = q;
      break;
    }
  }
  if (close == std::string::npos) {
    // A text that closes but is followed by more than a comment says so, not "unclosed".
    const size_t last = s.rfind('\'');
    if (last > pos_) {
      Token rest;
      rest.kind = Token::Raw;
      rest.source = Trim(s.substr(last + 1, s.find(comment_, last + 1) - last - 1));
      Fail(Where(t.line, static_cast<int>(s.find_first_not_of(' ', last + 1)) + 1), Msg::TrailingText, Shown(rest));
    }
    Fail(Where(t.line, t.col), Msg::UnclosedQuote);
  }
  t.kind = Token::Quoted;
  t.text = s.substr(pos_ + 1, close - pos_ - 1);
  t.source = s.substr(pos_, close - pos_ + 1);
  pos_ = close + 1;
  return t;
}

void Lexer::ExpectEndOfLine() {
  if (AtEnd()) return;
  const std::string_view s = lines_[line_];
  size_t p = pos_;
  while (p < s.size() && s[p] == ' ') ++p;
  if (p < s.size() && s[p] != comment_) {
    Token t;
    t.kind = Token::Raw;
    // The reported text runs from the first non-blank up to the comment character, trimmed.
    t.source = Trim(s.substr(p, s.find(comment_, p) - p));
    Fail(Where(static_cast<int>(line_) + 1, static_cast<int>(p) + 1), Msg::TrailingText, Shown(t));
  }
  ++line_;
  pos_ = 0;
}

}  // namespace engine
