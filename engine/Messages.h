// Every message the engine can stop with, and its exit status, in one table.
// Texts take their variable parts through "{}" placeholders, filled in order by Text().
// Nothing here does I/O; callers add the "file:line:col: block k (...): " prefix.
#pragma once

#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Keeps every message the engine can stop with in one X-macro table, ENGINE_MESSAGES, which is
// expanded twice. One expansion gives the enumerators of Msg and the other the rows of kMessages,
// so each id's ordinal is the index of its own row. Text builds a message by filling each "{}" of
// the row's text with the next argument, converted by ToText. Fail puts a location prefix in
// front, replaces control bytes and throws EngineError carrying the row's exit status. The exit
// statuses sort the messages into usage, input, file and numerical failures.
enum ExitCode : int {
  // Used when the run completes without a message.
  kExitOk = 0,
  // For anything wrong in the content of an input file, such as ranges, counts, duplicates or
  // missing items.
  kExitInvalidInput = 1,
  // For opening, writing or removing files and for unwritable folders. The message carries the
  // system's error text as its last part.
  kExitFileIO = 2,
  // For a solve that is singular, too wide or inexact, or that yields values that are non-finite,
  // negative or out of balance.
  kExitNumerical = 3,
  // Same value as EX_USAGE of sysexits, used for a wrong command line.
  kExitUsage = 64,
};

// X(id, exit status, text)
#define ENGINE_MESSAGES(X)                                                                          \
  X(UsageCorvix1, kExitUsage, "usage: corvix1 <input file> [-np]")                                  \
  X(UsageTulmo, kExitUsage, "usage: tulmo <work file stem>")                                        \
  X(UnknownOption, kExitUsage, "unknown option '{}'")                                                \
  X(CannotOpen, kExitFileIO, "cannot open '{}' for reading: {}")                                     \
  X(CannotWrite, kExitFileIO, "cannot write '{}': {}")                                               \
  X(ExpectedValues, kExitInvalidInput, "expected {} values for {}, found {}")                       \
  X(ExpectedInteger, kExitInvalidInput, "expected an integer for {}, found {}")                     \
  X(ExpectedNumber, kExitInvalidInput, "expected a number for {}, found {}")                        \
  X(ExpectedDigits, kExitInvalidInput, "expected a digit string for {}, found {}")                  \
  X(ExpectedName, kExitInvalidInput, "expected a quoted name for {}, found {}")                     \
  X(ExpectedDelimiter, kExitInvalidInput, "expected '#{}' closing block {}, found {}")              \
  X(TrailingText, kExitInvalidInput, "unexpected text {}")                     \
  X(UnclosedQuote, kExitInvalidInput, "unclosed quote")                                             \
  X(BadDelimiter, kExitInvalidInput, "malformed block delimiter '{}'")                              \
  X(RepeatWithoutValue, kExitInvalidInput, "repetition '{}' has no value")                          \
  X(RepeatCountZero, kExitInvalidInput, "repetition count must be positive in '{}'")                \
  X(RepeatCountLarge, kExitInvalidInput, "repetition count in '{}' is larger than {}")              \
  X(TooManyValues, kExitInvalidInput, "the input holds more than {} values")                       \
  X(RepeatPastList, kExitInvalidInput, "repetition '{}' runs past the end of the {} values of {}")  \
  X(NumberOutOfRange, kExitInvalidInput, "number '{}' is out of range")                             \
  X(IntegerOutOfRange, kExitInvalidInput, "{} must be {}, found {}")                                \
  X(CommentCharacter, kExitInvalidInput,                                                           \
    "the comment character must be one character other than a blank, a quote or '#', found {}")    \
  X(NotSupported, kExitInvalidInput, "{} {} is not supported ({})")                                 \
  X(SubstanceCount, kExitInvalidInput,                                                             \
    "the engine computes 3 active substances (Salinity, the compound, Retention) and no inactive " \
    "ones, found {} active and {} inactive")                                                        \
  X(SubstanceIndex, kExitInvalidInput, "substance index {} out of order, {} expected")              \
  X(SubstanceRoles, kExitInvalidInput,                                                             \
    "the substances must be 'Salinity', 'Retention' and one compound, found {}")                   \
  X(AreaMissing, kExitInvalidInput, "no area named '{}'")                                           \
  X(AreaDuplicate, kExitInvalidInput, "area '{}' is defined twice")                                 \
  X(AreaSegment, kExitInvalidInput, "area '{}': segment {} is not in 1..{}")                        \
  X(AreaRepeated, kExitInvalidInput, "area '{}': segment {} is listed twice")                       \
  X(MarineArea, kExitInvalidInput, "area 'Marine' must hold exactly one segment, found {}")         \
  X(MarineInEstuary, kExitInvalidInput, "the marine segment {} is also in the area 'estuary'")      \
  X(EstuaryTooLarge, kExitInvalidInput,                                                            \
    "area 'estuary' holds {} segments; the result map holds at most 500")                           \
  X(BoundaryRow, kExitInvalidInput, "boundary number {} is not in 1..{}")                           \
  X(BoundaryTwice, kExitInvalidInput, "boundary {} is given twice")                                 \
  X(SegmentTwice, kExitInvalidInput, "segment {} is given twice")                                   \
  X(BoundaryCount, kExitInvalidInput, "boundary number {} is larger than the number of exchanges {}") \
  X(LoadRow, kExitInvalidInput, "load number {} is not in 1..{}")                                   \
  X(LoadTwice, kExitInvalidInput, "load {} is given twice")                                         \
  X(LoadSegment, kExitInvalidInput, "load '{}': segment {} is not in 1..{}")                        \
  X(LoadFlow, kExitInvalidInput,                                                                   \
    "load '{}' has a flow of {} m3/s after scaling; loads with flow would break the water balance") \
  X(SaltLoad, kExitInvalidInput,                                                                   \
    "load '{}' carries salinity {} after scaling; the salinity column must scale to 0")            \
  X(NoValue, kExitInvalidInput, "{} holds the no-value marker -99999")                              \
  X(NegativeValue, kExitInvalidInput, "{} must not be negative, found {}")                          \
  X(ConstantMissing, kExitInvalidInput, "constant '{}' is missing ({})")                            \
  X(ConstantTwice, kExitInvalidInput, "constant '{}' is given twice")                               \
  X(ConstantRange, kExitInvalidInput, "constant '{}' = {} is out of range: {}")                     \
  X(ParameterRange, kExitInvalidInput, "parameter '{}' of segment {} = {} is out of range: {}")     \
  X(SegmentOutOfRange, kExitInvalidInput, "segment {} is not in 1..{}")                             \
  X(CountMismatch, kExitInvalidInput, "{}")                                                         \
  X(GridFileSize, kExitInvalidInput, "'{}' has {} bytes; {}")                                       \
  X(GridFileHeader, kExitInvalidInput, "'{}': header item {} is {}, {} expected")                   \
  X(CannotRemove, kExitFileIO, "cannot remove the old '{}': {}")                                   \
  X(FolderNotWritable, kExitFileIO, "the folder '{}' cannot be written: {}")                       \
  X(GridValue, kExitInvalidInput, "'{}': {} of segment {} is {}; it must be positive and finite")  \
  X(TableField, kExitInvalidInput, "exchange {}: {} field '{}' is not a number")                    \
  X(TableRecord, kExitInvalidInput, "exchange {}: {}")                                              \
  X(TableEnds, kExitInvalidInput, "the table ends after {} of {} exchanges")                        \
  X(TableExtra, kExitInvalidInput, "unexpected text after the last of {} exchanges")                \
  X(Unconnected, kExitInvalidInput,                                                                \
    "{} segment(s) are not connected to an open boundary (first: {}); their steady state is "      \
    "undefined")                                                                                     \
  X(WaterBalance, kExitInvalidInput,                                                               \
    "segment {}: water balance off by {} m3/s ({} of its throughput {} m3/s); {}")                 \
  X(WorkDamaged, kExitInvalidInput, "{} is damaged or from another version; run step 1 again")    \
  X(Singular, kExitNumerical, "the {} system is singular (zero pivot at unknown {})")              \
  X(TooWide, kExitNumerical, "the {} system of {} unknowns has bandwidth {} even after reordering; "  \
                             "this grid is too irregular for the solver")                          \
  X(Residual, kExitNumerical, "the {} solution has relative residual {} (limit 1E-10)")             \
  X(NotFinite, kExitNumerical, "{} is not finite ({})")                                             \
  X(Negative, kExitNumerical, "{} of segment {} is negative ({}) beyond round-off")                 \
  X(SalinityRange, kExitNumerical,                                                                 \
    "salinity {} of segment {} lies outside the boundary range {} .. {}")                          \
  X(MatrixSign, kExitNumerical, "the transport matrix breaks its sign pattern at row {}")           \
  X(Closure, kExitNumerical, "the {} budget does not close: in {} g/s, out {} g/s (relative to its gross exchange {})")  \
  X(Internal, kExitNumerical, "internal error: {}")

// Enumerators follow the macro's order from 0. Adding a message to the macro gives it both an id
// and a row, and no id may be added here by hand.
enum class Msg {
#define ENGINE_MSG_ID(id, code, text) id,
  ENGINE_MESSAGES(ENGINE_MSG_ID)
#undef ENGINE_MSG_ID
};

// text points at a string literal, which lives for the whole program, so the view never outlives
// its characters.
struct MessageDef {
  int exitCode;
  std::string_view text;
};

// Rows appear in macro order, one per Msg id, each holding an exit status and a text.
inline constexpr MessageDef kMessages[] = {
#define ENGINE_MSG_DEF(id, code, text) {code, text},
    ENGINE_MESSAGES(ENGINE_MSG_DEF)
#undef ENGINE_MSG_DEF
};

// Valid for every enumerator of Msg. A Msg made from an integer outside the enumerators would
// index past the table.
inline const MessageDef& Def(Msg m) { return kMessages[static_cast<int>(m)]; }

namespace detail {
// Copies the text up to the next "{}", then the argument, and drops the consumed part from rest.
// With rest "segment {} is not in 1..{}" and arg "12", out becomes "segment 12" and rest " is not
// in 1..{}". When no placeholder is left, the argument is dropped.
inline void FillOne(std::string& out, std::string_view& rest, const std::string& arg) {
  const size_t at = rest.find("{}");
  if (at == std::string_view::npos) return;
  out.append(rest.substr(0, at));
  out.append(arg);
  rest.remove_prefix(at + 2);
}
// Anything convertible to string_view, such as a std::string or a literal, is copied unchanged.
// Anything else is streamed.
template <class T>
std::string ToText(const T& v) {
  if constexpr (std::is_convertible_v<T, std::string_view>) {
    return std::string(std::string_view(v));
  } else {
    std::ostringstream s;
    // Seven significant digits: 1.0/3 becomes 0.3333333, 1e-12 stays 1e-12, and an integer such as
    // 42 prints as 42.
    s.precision(7);
    s << v;
    return s.str();
  }
}
}  // namespace detail

// Extra arguments are ignored, and missing ones leave their "{}" in the text. For example,
// Text(Msg::SegmentOutOfRange, 12, 10) gives "segment 12 is not in 1..10".
template <class... A>
std::string Text(Msg m, const A&... args) {
  std::string out;
  std::string_view rest = Def(m).text;
  (detail::FillOne(out, rest, detail::ToText(args)), ...);
  // Whatever follows the last filled placeholder is appended unchanged, or the whole text when
  // there are no arguments.
  out.append(rest);
  return out;
}

// The one exception type of the engine: an exit status and the full message line(s).
class EngineError : public std::runtime_error {
 public:
  // what() returns message. more defaults to empty for an error that stands alone.
  EngineError(int exitCode, std::string message, std::vector<std::string> more = {})
      : std::runtime_error(message), exitCode_(exitCode), more_(std::move(more)) {}
  int ExitCode() const { return exitCode_; }
  // Further errors collected with the first (all constant errors of block 7).
  const std::vector<std::string>& More() const { return more_; }

 private:
  int exitCode_;
  std::vector<std::string> more_;
};

// Being [[noreturn]] lets callers rely on control never coming back, so code after a Fail may use
// values that only the passed check makes valid. where may be empty, as in the map checks, and
// then the line is the message text alone.
template <class... A>
[[noreturn]] void Fail(std::string_view where, Msg m, const A&... args) {
  // The prefix is joined before cleaning, so control bytes in the location are replaced too, and
  // the message always stays on one line.
  std::string line = std::string(where) + Text(m, args...);
  // Names and fields quoted from a damaged file may hold control characters.
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  // The exit status comes from the message's row, so NotFinite, for example, always exits with
  // kExitNumerical.
  throw EngineError(Def(m).exitCode, std::move(line));
}

}  // namespace engine
