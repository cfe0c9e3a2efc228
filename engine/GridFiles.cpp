// Binary grid files are little-endian int32/float32 without padding; the exchange table is
// fixed-width text whose fields may touch ("     41.234500E+03"), with a blank-separated fallback
// for hand-made tables.
#include "engine/GridFiles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Messages.h"
#include "engine/Numbers.h"
#include "engine/Text.h"

namespace engine {

namespace {

// Decodes the grid input files of a steady-state problem: a binary volumes file, a binary surfaces
// file and a text exchange table. ReadVolumes and ReadSurfaces check the byte size and header,
// then turn each float into a double that must be finite and positive. ReadExchangeTable checks
// the table's counts against the input file, scales each record and checks its segment and
// boundary pointers. RepairWaterBalance and CheckConnected work on a whole Problem: the first
// absorbs small flow residuals into boundary exchanges, the second fails if any segment cannot be
// reached from a boundary. Each reader runs under a DecodeTimer that adds its time to a
// thread-local total; TakeGridDecodeTime returns that total and resets it.
int32_t Int32At(std::string_view b, size_t off) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(b[off + i]);
  int32_t v;
  std::memcpy(&v, &u, 4);
  return v;
}

// Builds the word from byte off+3 down to byte off, so byte off ends up lowest and the result does
// not depend on the host's byte order. For example, bytes 00 00 80 3F give 0x3F800000, which
// memcpy reinterprets as 1.0f. The caller must ensure off+4 <= b.size().
float FloatAt(std::string_view b, size_t off) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(b[off + i]);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// Decoding time of the grid files, for the listing's phase times; the readers are called from
// inside the input reader, so they keep their own account.
thread_local double tDecodeMs = 0;
// Each reader declares one first, so the whole call, its checks included, is charged when the
// destructor runs at scope exit.
struct DecodeTimer {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  ~DecodeTimer() {
    tDecodeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
};

// Builds the location prefix "name:line:col: ", for example "t.tab:3:7: ".
std::string Prefix(const std::string& name, int line, int col) {
  return name + ":" + std::to_string(line) + ":" + std::to_string(col) + ": ";
}

}  // namespace

// Returns what this thread has accumulated since the last call, then clears it, so each call
// reports only the files decoded in between.
double TakeGridDecodeTime() {
  const double t = tDecodeMs;
  tDecodeMs = 0;
  return t;
}

// Each record is a 4-byte time followed by noseg float volumes, and only record 1 is used. With
// noseg = 3 a record is 16 bytes, so a 48-byte file holds three records and a 40-byte file is
// rejected.
std::vector<double> ReadVolumes(const std::string& name, std::string_view b, int noseg, Report& report) {
  const DecodeTimer timer;
  const size_t rec = 4 + 4 * static_cast<size_t>(noseg);
  // Also rejects an empty file, because its size is below one record.
  if (b.size() < rec || b.size() % rec != 0)
    Fail("", Msg::GridFileSize, name, b.size(),
         "a multiple of " + std::to_string(rec) + " (time + " + std::to_string(noseg) +
             " volumes per record) expected");
  std::vector<double> v(noseg);
  for (int i = 0; i < noseg; ++i) {
    // Offset 4 skips the time of record 1. NaN, infinity, zero and negative volumes all fail, each
    // reported with its 1-based segment number.
    const float f = FloatAt(b, 4 + 4 * static_cast<size_t>(i));
    if (!std::isfinite(f) || f <= 0) Fail("", Msg::GridValue, name, "the volume", i + 1, Num(f));
    v[i] = f;
  }
  const size_t nrec = b.size() / rec;
  for (size_t r = 1; r < nrec; ++r) {
    // Compares only the volume bytes of each later record, so records that differ only in their
    // time stamps cause no warning. The loop stops at the first record that differs, so at most
    // one warning is given.
    if (std::memcmp(b.data() + 4, b.data() + r * rec + 4, rec - 4) != 0) {
      report.Warn(name + ": record " + std::to_string(r + 1) +
                  " differs from record 1; the steady state uses record 1.");
      break;
    }
  }
  return v;
}

// The file must be exactly six int32 header words followed by noseg floats; with noseg = 10 that
// is 24 + 40 = 64 bytes.
std::vector<double> ReadSurfaces(const std::string& name, std::string_view b, int noseg) {
  const DecodeTimer timer;
  const size_t want = 24 + 4 * static_cast<size_t>(noseg);
  if (b.size() != want)
    Fail("", Msg::GridFileSize, name, b.size(),
         std::to_string(want) + " (six header integers + " + std::to_string(noseg) + " surfaces) expected");
  for (int item = 3; item <= 5; ++item) {
    // Items are 1-based, so items 3, 4 and 5 sit at bytes 8, 12 and 16, and each must equal noseg.
    const int32_t h = Int32At(b, 4 * (item - 1));
    if (h != noseg) Fail("", Msg::GridFileHeader, name, item, h, noseg);
  }
  std::vector<double> s(noseg);
  for (int i = 0; i < noseg; ++i) {
    const float f = FloatAt(b, 24 + 4 * static_cast<size_t>(i));
    if (!std::isfinite(f) || f <= 0) Fail("", Msg::GridValue, name, "the surface", i + 1, Num(f));
    s[i] = f;
  }
  return s;
}

namespace {

// The lines of a table as views into its bytes, tabs as blanks: no string per line, and a copy
// of the bytes only when they hold a tab.
struct Lines {
  // Holds the bytes with tabs turned into blanks, and is filled only when a tab is present. The
  // views in text then point into this copy; otherwise they point into the caller's bytes, which
  // must outlive this object.
  std::string copy;
  std::vector<std::string_view> text;
  explicit Lines(std::string_view b) {
    std::string_view all = b;
    if (b.find('\t') != std::string_view::npos) {
      copy.assign(b);
      std::replace(copy.begin(), copy.end(), '\t', ' ');
      all = copy;
    }
    text = SplitLines(all);
  }
};

// Splits on blanks only and pairs each token with its 1-based starting column, for error
// locations. For example, "  ab c" gives ("ab", 3) and ("c", 6).
std::vector<std::pair<std::string, int>> Split(std::string_view s) {
  std::vector<std::pair<std::string, int>> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    const size_t b = i;
    while (i < s.size() && s[i] != ' ') ++i;
    out.emplace_back(std::string(s.substr(b, i - b)), static_cast<int>(b) + 1);
  }
  return out;
}

// Keeps leading blanks, because fixed-width columns are counted from the start of the line. Only
// the text after the first comment character and the trailing blanks are dropped.
std::string_view BeforeComment(std::string_view s, char comment) {
  const size_t c = s.find(comment);
  std::string_view t = c == std::string_view::npos ? s : s.substr(0, c);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

// One table record before scaling: ptr holds from, to, from-1 and to+1, and val holds dispersion,
// area, flow, length-from and length-to, in the order of kFieldNames.
struct RawRecord {
  int ptr[4];
  double val[5];
};

const char* const kFieldNames[9] = {"from", "to", "from-1", "to+1", "dispersion", "area", "flow", "length-from", "length-to"};

// Fixed-width fields; returns the 0-based index of the first bad field (its text in `bad`), or -1.
int ParseFixed(std::string_view t, RawRecord& r, std::string& bad) {
  // Field f covers the columns [start[f], start[f+1]), so the widths are 6, 6, 6, 6, 12, 11, 11,
  // 11, 11, ending at column 80. The caller passes only lines of at least 80 characters, so every
  // substr here is in range.
  static const int start[10] = {0, 6, 12, 18, 24, 36, 47, 58, 69, 80};
  for (int f = 0; f < 9; ++f) {
    const std::string_view field = TrimView(t.substr(start[f], start[f + 1] - start[f]));
    if (f < 4) {
      const IntResult ir = ParseInt(field);
      if (ir.status != NumberStatus::Ok) return bad = std::string(field), f;
      r.ptr[f] = static_cast<int>(ir.value);
    } else {
      const RealResult rr = ParseReal(field);
      if (rr.status != NumberStatus::Ok) return bad = std::string(field), f;
      r.val[f - 4] = rr.value;
    }
  }
  // Text after column 80 returns 9, which the caller treats as a failed fixed-width parse with no
  // single bad field.
  return TrimView(t.substr(80)).empty() ? -1 : 9;
}

// Accepts exactly nine blank-separated numbers, for example "1 2 0 3 1.0 10 0.5 100 100". It does
// not say which field failed.
bool ParseSplit(std::string_view t, RawRecord& r) {
  const auto parts = Split(t);
  if (parts.size() != 9) return false;
  for (int f = 0; f < 9; ++f) {
    if (f < 4) {
      const IntResult ir = ParseInt(parts[f].first);
      if (ir.status != NumberStatus::Ok) return false;
      r.ptr[f] = static_cast<int>(ir.value);
    } else {
      const RealResult rr = ParseReal(parts[f].first);
      if (rr.status != NumberStatus::Ok) return false;
      r.val[f - 4] = rr.value;
    }
  }
  return true;
}

}  // namespace

// Expects three parts in order, with lines that are blank after comment removal skipped: a counts
// line that must match the input file, a line of four scale factors, then exactly noq records and
// no further data lines. Length-to is scaled by the same length factor as length-from.
ExchangeTable ReadExchangeTable(const std::string& name, std::string_view bytes, char comment,
                                const int counts[3], int noseg) {
  const DecodeTimer timer;
  const Lines lines(bytes);
  size_t li = 0;
  // Returns the 1-based number of the next line that has text before the comment, and moves li
  // past it; 0 means the table has ended. Callers therefore index lines.text with ln - 1.
  auto nextDataLine = [&]() -> int {
    while (li < lines.text.size()) {
      const std::string_view t = BeforeComment(lines.text[li], comment);
      ++li;
      if (!TrimView(t).empty()) return static_cast<int>(li);  // 1-based line number
    }
    return 0;
  };

  const int first = nextDataLine();
  if (first == 0) Fail(Prefix(name, 1, 1), Msg::CountMismatch, "the table is empty");
  {
    const auto parts = Split(BeforeComment(lines.text[first - 1], comment));
    int fileCounts[3];
    if (parts.size() != 3)
      Fail(Prefix(name, first, 1), Msg::CountMismatch,
           "the first line must hold the exchange counts of the three directions");
    for (int i = 0; i < 3; ++i) {
      const IntResult ir = ParseInt(parts[i].first);
      if (ir.status != NumberStatus::Ok)
        Fail(Prefix(name, first, parts[i].second), Msg::ExpectedInteger,
             "exchange count " + std::to_string(i + 1), "'" + parts[i].first + "'");
      fileCounts[i] = static_cast<int>(ir.value);
    }
    if (fileCounts[0] != counts[0] || fileCounts[1] != counts[1] || fileCounts[2] != counts[2])
      Fail(Prefix(name, first, 1), Msg::CountMismatch,
           "the table holds " + std::to_string(fileCounts[0]) + " " + std::to_string(fileCounts[1]) +
               " " + std::to_string(fileCounts[2]) + " exchanges, the input file says " +
               std::to_string(counts[0]) + " " + std::to_string(counts[1]) + " " +
               std::to_string(counts[2]));
  }
  double scale[4];
  {
    const int ln = nextDataLine();
    // Fails with zero records read when the table ends after the counts line.
    if (ln == 0) Fail(Prefix(name, static_cast<int>(lines.text.size()), 1), Msg::TableEnds, 0, counts[0] + counts[1] + counts[2]);
    const auto parts = Split(BeforeComment(lines.text[ln - 1], comment));
    if (parts.size() != 4)
      Fail(Prefix(name, ln, 1), Msg::CountMismatch,
           "expected the four scale factors of dispersion, area, flow and length, found " +
               std::to_string(parts.size()) + " fields");
    for (int i = 0; i < 4; ++i) {
      const RealResult rr = ParseReal(parts[i].first);
      if (rr.status != NumberStatus::Ok)
        Fail(Prefix(name, ln, parts[i].second), Msg::ExpectedNumber, "scale factor " + std::to_string(i + 1),
             "'" + parts[i].first + "'");
      scale[i] = rr.value;
    }
  }

  const int noq = counts[0] + counts[1] + counts[2];
  ExchangeTable out;
  // The counts come from the files; reserve no more than the table has lines.
  const size_t room = std::min(static_cast<size_t>(noq), lines.text.size());
  out.exchanges.reserve(room);
  std::vector<RawRecord> raw;
  std::vector<int> lineOf;
  raw.reserve(room);
  for (int k = 1; k <= noq; ++k) {
    const int ln = nextDataLine();
    if (ln == 0) Fail(Prefix(name, static_cast<int>(lines.text.size()), 1), Msg::TableEnds, k - 1, noq);
    const std::string_view t = BeforeComment(lines.text[ln - 1], comment);
    RawRecord r{};
    std::string bad;
    // Lines shorter than 80 characters skip the fixed-width parse (-2). Longer lines try fixed
    // width first, because fixed-width fields may touch, and fall back to the blank split.
    int badField = t.size() >= 80 ? ParseFixed(t, r, bad) : -2;
    if (badField != -1 && !ParseSplit(t, r)) {
      // The fixed-width field error is reported only when both parses fail and a single field was
      // at fault. The -2 and 9 cases go to the general record message.
      if (badField >= 0 && badField < 9) {
        // Gives the 1-based column where the bad field starts. For example, a bad area field
        // (index 5) is reported at column 37.
        static const int start[9] = {0, 6, 12, 18, 24, 36, 47, 58, 69};
        Fail(Prefix(name, ln, start[badField] + 1), Msg::TableField, k, kFieldNames[badField], bad);
      }
      Fail(Prefix(name, ln, 1), Msg::TableRecord, k,
           "expected fixed-width fields from, to, from-1, to+1 (6 columns each), dispersion (12), "
           "area, flow, length-from, length-to (11 each), or nine blank-separated numbers");
    }
    raw.push_back(r);
    lineOf.push_back(ln);
  }
  if (nextDataLine() != 0) Fail(Prefix(name, static_cast<int>(li), 1), Msg::TableExtra, noq);

  // Every boundary is named in block 5, so a boundary number beyond the exchange count is a typo
  // that would ask for millions of names.
  for (int k = 0; k < noq; ++k)
    for (int f = 0; f < 2; ++f)
      if (raw[k].ptr[f] < -noq)
        Fail(Prefix(name, lineOf[k], 1), Msg::TableRecord, k + 1,
             Text(Msg::BoundaryCount, -static_cast<int64_t>(raw[k].ptr[f]), noq));
  // nobnd is the most negative from or to pointer, so boundaries are numbered -1 .. -nobnd.
  // Pointers -3 and -1 give nobnd = 3. The check above keeps nobnd <= noq.
  for (const RawRecord& r : raw) out.nobnd = std::max({out.nobnd, -r.ptr[0], -r.ptr[1]});
  for (int k = 0; k < noq; ++k) {
    const RawRecord& r = raw[k];
    // Where a record failed, made only when one does.
    const auto where = [&] { return Prefix(name, lineOf[k], 1); };
    // from and to must be a segment or a boundary; from-1 and to+1 may also be 0. Every pointer
    // must lie in -nobnd .. noseg.
    for (int f = 0; f < 4; ++f) {
      const int p = r.ptr[f];
      const bool slotMayBeZero = f >= 2;
      if ((p == 0 && !slotMayBeZero) || p > noseg || p < -out.nobnd)
        Fail(where(), Msg::TableRecord, k + 1,
             std::string(kFieldNames[f]) + " pointer " + std::to_string(p) + " is not a segment 1.." +
                 std::to_string(noseg) + (out.nobnd > 0 ? " or a boundary -1..-" + std::to_string(out.nobnd) : ""));
    }
    if (r.ptr[0] == r.ptr[1]) Fail(where(), Msg::TableRecord, k + 1, "'from' and 'to' are the same");
    if (r.ptr[0] < 0 && r.ptr[1] < 0)
      Fail(where(), Msg::TableRecord, k + 1, "'from' and 'to' are both open boundaries");
    Exchange e;
    e.from = r.ptr[0];
    e.to = r.ptr[1];
    e.D = r.val[0] * scale[0];
    e.A = r.val[1] * scale[1];
    e.F = r.val[2] * scale[2];
    e.L1 = r.val[3] * scale[3];
    e.L2 = r.val[4] * scale[3];
    // Checked after scaling, because the product can overflow even when both factors parsed; for
    // example 1e200 * 1e200 gives infinity.
    const double vals[5] = {e.D, e.A, e.F, e.L1, e.L2};
    for (int i = 0; i < 5; ++i)
      if (!std::isfinite(vals[i]))
        Fail(where(), Msg::TableRecord, k + 1, std::string(kFieldNames[4 + i]) + " is out of range after scaling");
    if (e.D < 0) Fail(where(), Msg::TableRecord, k + 1, "the dispersion is negative");
    if (e.A < 0) Fail(where(), Msg::TableRecord, k + 1, "the area is negative");
    if (e.L1 < 0 || e.L2 < 0) Fail(where(), Msg::TableRecord, k + 1, "a length is negative");
    // The lengths are already known to be non-negative, so this fails only when both are 0.
    // CheckConnected divides by this sum.
    if (!(e.L1 + e.L2 > 0)) Fail(where(), Msg::TableRecord, k + 1, "the two lengths add up to 0");
    out.exchanges.push_back(e);
  }
  return out;
}

// Computes each segment's net inflow, where a positive F leaves 'from' and enters 'to'. A residual
// is moved into the segment's boundary exchange with the largest |F|, but only if the residual is
// within 1e-3 of the segment's throughput. A segment with no boundary exchange may be off by no
// more than 1e-9 of its throughput.
void RepairWaterBalance(Problem& p, Report& report) {
  const int n = p.noseg;
  std::vector<double> net(n, 0.0), in(n, 0.0), out(n, 0.0);
  std::vector<int> bigBoundary(n, -1);
  for (size_t k = 0; k < p.exchanges.size(); ++k) {
    const Exchange& e = p.exchanges[k];
    // F > 0 leaves "from" and enters "to".
    if (e.from > 0) {
      net[e.from - 1] -= e.F;
      (e.F >= 0 ? out : in)[e.from - 1] += std::fabs(e.F);
    }
    if (e.to > 0) {
      net[e.to - 1] += e.F;
      (e.F >= 0 ? in : out)[e.to - 1] += std::fabs(e.F);
    }
    // seg is the interior end of an exchange with an open boundary, or 0 for an exchange between
    // two segments. ReadExchangeTable rejects exchanges with both ends open.
    const int seg = e.from < 0 ? e.to : (e.to < 0 ? e.from : 0);
    if (seg > 0) {
      int& b = bigBoundary[seg - 1];
      // On equal |F| the earlier exchange is kept.
      if (b < 0 || std::fabs(e.F) > std::fabs(p.exchanges[b].F)) b = static_cast<int>(k);
    }
  }
  int count = 0;
  for (int i = 0; i < n; ++i) {
    // Throughput is the larger of the total inflow and the total outflow.
    const double thru = std::max(in[i], out[i]);
    const double r = net[i];
    if (r == 0) continue;
    const std::string seg = std::to_string(i + 1);
    if (bigBoundary[i] >= 0) {
      // For example, with a throughput of 10 a residual of 0.02 exceeds 0.01 and fails, while
      // 0.005 is absorbed.
      if (std::fabs(r) > 1e-3 * thru)
        Fail("", Msg::WaterBalance, seg, Num(r), Num(thru > 0 ? std::fabs(r) / thru : 1), Num(thru),
             "more than the table's rounding (1E-3) explains");
      Exchange& e = p.exchanges[bigBoundary[i]];
      // Raising F on an exchange leaving the segment adds outflow, so the residual r is added;
      // where the segment is 'to', r is subtracted. For example, net +0.002 with from = segment
      // and F = 1.0 gives F = 1.002. The other end is a boundary, so the net of no other segment
      // changes.
      const double s = e.from == i + 1 ? 1.0 : -1.0;
      e.F += s * r;
      ++count;
      report.Note("Water balance: segment " + seg + " off by " + Num(r) + " m3/s (" +
                  Num(thru > 0 ? std::fabs(r) / thru : 0) + " of its throughput); added to its boundary exchange " +
                  std::to_string(bigBoundary[i] + 1) + ".");
    } else if (std::fabs(r) > 1e-9 * thru) {
      Fail("", Msg::WaterBalance, seg, Num(r), Num(thru > 0 ? std::fabs(r) / thru : 1), Num(thru),
           "the segment has no boundary exchange to take up the difference");
    }
  }
  if (count == 0) report.Note("Water balance: every segment balances as read.");
}

// Builds an adjacency array from the exchanges between two segments that carry transport (K > 0 or
// F != 0). Every segment linked to a boundary by such an exchange is queued, and a breadth-first
// search spreads from them. It fails with the number of segments not reached and the first of
// them.
void CheckConnected(const Problem& p) {
  const int n = p.noseg;
  // Neighbours in one array (offsets per segment), filled in two passes over the exchanges.
  std::vector<int> start(static_cast<size_t>(n) + 1, 0), next, queue;
  std::vector<char> reached(n, 0);
  queue.reserve(n);
  const auto links = [](const Exchange& e) {
    // K is the dispersive conductance D*A/(L1+L2); ReadExchangeTable rejects a zero length sum.
    const double K = e.D * e.A / (e.L1 + e.L2);
    return K > 0 || e.F != 0;
  };
  for (const Exchange& e : p.exchanges)
    if (links(e) && e.from > 0 && e.to > 0) ++start[e.from], ++start[e.to];
  for (int i = 0; i < n; ++i) start[i + 1] += start[i];
  next.resize(start[n]);
  // fill is each segment's write cursor, starting at its offset. The second pass must visit the
  // same exchanges as the counting pass so that the slots match.
  std::vector<int> fill(start.begin(), start.end() - 1);
  for (const Exchange& e : p.exchanges) {
    if (!links(e)) continue;
    if (e.from > 0 && e.to > 0) {
      next[fill[e.from - 1]++] = e.to - 1;
      next[fill[e.to - 1]++] = e.from - 1;
    } else {
      const int s = (e.from > 0 ? e.from : e.to) - 1;
      if (!reached[s]) reached[s] = 1, queue.push_back(s);
    }
  }
  // queue doubles as the frontier: q walks it while new segments are appended behind it.
  for (size_t q = 0; q < queue.size(); ++q) {
    const int s = queue[q];
    for (int k = start[s]; k < start[s + 1]; ++k)
      if (!reached[next[k]]) reached[next[k]] = 1, queue.push_back(next[k]);
  }
  int missing = 0, first = 0;
  for (int i = 0; i < n; ++i)
    if (!reached[i]) {
      if (missing++ == 0) first = i + 1;
    }
  if (missing) Fail("", Msg::Unconnected, missing, first);
}

}  // namespace engine
