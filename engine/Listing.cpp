// Numbers in the listing use "%.6g" (Num), never locale-dependent stream formatting.
#include "engine/Listing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "engine/FileWrite.h"
#include "engine/Text.h"

namespace engine {

// Collects the listing text in a string stream and writes it to its file in a single write at
// Close, which the destructor also calls. Each section method therefore only appends formatted
// text. The constructor starts a new file or appends to an existing one. Close keeps the first
// errno of the write or the close and returns it again on later calls. Notes writes its notes and
// warnings at most once per listing, and Num gives six significant digits, so 1234567 prints as
// 1.23457e+06 and 0.5 as 0.5.
std::string Num(double v) {
  // to_chars with a precision prints as printf's "%.6g" in the C locale, without its cost.
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return std::string(buf, res.ptr);
}

namespace {
// Pads with blanks on the right to width w and never cuts: Pad("ab", 5) is "ab   ", while a longer
// text keeps its full length and pushes the next column along.
std::string Pad(const std::string& s, size_t w) { return s.size() >= w ? s : s + std::string(w - s.size(), ' '); }
}  // namespace

Listing::Listing(const std::string& path, bool append) {
  // A listing to rewrite is replaced by a new file rather than truncated in place: truncating
  // waits for the disk to finish writing out the old one, milliseconds on a busy disk. A listing
  // that is not a plain file of its own (a link, a device) is truncated as before.
  struct stat st {};
  // lstat does not follow a symbolic link, so a link is not S_ISREG and is kept. A file with a
  // second hard link is truncated instead, and its other name sees the change. If unlink fails,
  // O_TRUNC still empties the file.
  if (!append && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1)
    ::unlink(path.c_str());
  // The 0666 mode applies only when the file is created, and the process umask reduces it.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
  if (fd_ < 0) openError_ = errno;
}

Listing::~Listing() { Close(); }

// A negative fd_ means either the open failed or Close already ran. In both cases the stored
// result is returned, which is 0 after a failed open.
int Listing::Close() {
  if (fd_ < 0) return closeError_;
  // A write error is kept ahead of a close error, so the reported errno is the first failure.
  closeError_ = WriteFully(fd_, out_.view());
  if (::close(fd_) != 0 && closeError_ == 0) closeError_ = errno;
  fd_ = -1;
  // Emptying the stream releases the collected text once it has been written.
  out_.str({});
  return closeError_;
}

void Listing::Heading(const std::string& text) {
  // The underline has one '=' per byte of the heading, so "Step 1" gets six.
  out_ << "\n" << text << "\n" << std::string(text.size(), '=') << "\n";
}

void Listing::Line(const std::string& text) { out_ << text << "\n"; }

void Listing::Error(const std::string& text) { out_ << "ERROR: " << text << "\n"; }

void Listing::Problem(const engine::Problem& p) {
  out_ << "Titles:\n";
  for (const auto& t : p.titles) out_ << "  '" << t << "'\n";
  out_ << "Substances:\n";
  // p.role[k] holds the substance index for role k. The last role that matches a substance wins,
  // and role 0 is the default.
  const char* roles[3] = {"salinity", "compound", "retention tracer"};
  for (int i = 0; i < p.Nosys(); ++i) {
    int role = 0;
    for (int k = 0; k < 3; ++k)
      if (p.role[k] == i) role = k;
    out_ << "  " << i + 1 << " " << Pad("'" + p.substances[i] + "'", 30) << roles[role] << "\n";
  }
  out_ << "Segments: " << p.noseg << "; estuary cells: " << p.estuary.size() << "; marine segment: " << p.marine << "\n";
  out_ << "Exchanges: " << p.noq1 << " " << p.noq2 << " " << p.noq3 << "\n";
  out_ << "Open boundaries (values in g/m3, salinity in psu):\n";
  for (int b = 0; b < p.nobnd; ++b) {
    // Open boundaries are numbered negatively from -1, so boundary index 0 prints as -1.
    out_ << "  " << -(b + 1) << " " << Pad("'" + p.boundaryNames[b] + "'", 18);
    for (double v : p.boundaryValues[b]) out_ << " " << Pad(Num(v), 12);
    out_ << "\n";
  }
  out_ << "Waste loads (g/s per substance):\n";
  for (const WasteLoad& w : p.loads) {
    out_ << "  segment " << Pad(std::to_string(w.segment), 6) << Pad("'" + w.name + "'", 14);
    for (double v : w.values) out_ << " " << Pad(Num(v), 12);
    out_ << "\n";
  }
  out_ << "Constants (name, as written, scale, value):\n";
  for (const Constant& c : p.constants)
    out_ << "  " << Pad(c.name, 12) << Pad(Num(c.raw), 14) << Pad(Num(c.scale), 12) << Num(c.value) << "\n";
}

void Listing::Results(const engine::Problem& p, const ModelResult& r) {
  out_ << "Solver (banded LU, partial pivoting, one refinement step):\n";
  out_ << "  salinity: bandwidth " << r.salinityStats.bandwidth << (r.salinityStats.reordered ? " (reordered)" : "")
       << ", relative residual " << Num(r.salinityStats.residual) << "\n";
  out_ << "  compound and Retention: bandwidth " << r.compoundStats.bandwidth
       << ", relative residual " << Num(r.compoundStats.residual) << "\n";
  // The bounds start at the extremes so the first segment sets both. With no segments they print
  // as 1e+300 and -1e+300.
  double smin = 1e300, smax = -1e300;
  int zones[5] = {0, 0, 0, 0, 0};
  for (int i = 0; i < p.noseg; ++i) {
    smin = std::min(smin, r.salinity[i]);
    smax = std::max(smax, r.salinity[i]);
    // zone is used directly as an index. The printed counts read slots 1 to 4, in the order fresh,
    // intermediate, saline, marine.
    ++zones[r.state[i].zone];
  }
  out_ << "Salinity: " << Num(smin) << " .. " << Num(smax) << " psu; segments per zone (fresh, intermediate, "
       << "saline, marine): " << zones[1] << " " << zones[2] << " " << zones[3] << " " << zones[4] << "\n";
  // With rest false, entries whose label contains "rest" are left out, since the whole domain has
  // nothing outside it to exchange with. The estuary budget lists all eleven entries.
  auto budget = [&](const char* title, const Budget& b, bool rest) {
    out_ << title << " (g/s):\n";
    const std::pair<const char*, double> in[] = {{"waste loads", b.loads},
                                                  {"atmospheric deposition", b.deposition},
                                                  {"release from sediment background", b.background},
                                                  {"inflow over open boundaries", b.boundaryIn},
                                                  {"inflow from the rest of the domain", b.fromRest}};
    const std::pair<const char*, double> out[] = {{"outflow over open boundaries", b.boundaryOut},
                                                   {"outflow to the rest of the domain", b.toRest},
                                                   {"degradation in water", b.degradationWater},
                                                   {"volatilisation", b.volatilisation},
                                                   {"degradation in sediment", b.degradationSediment},
                                                   {"burial", b.burial}};
    for (const auto& t : in)
      if (rest || std::string(t.first).find("rest") == std::string::npos)
        out_ << "  in   " << Pad(t.first, 36) << Num(t.second) << "\n";
    for (const auto& t : out)
      if (rest || std::string(t.first).find("rest") == std::string::npos)
        out_ << "  out  " << Pad(t.first, 36) << Num(t.second) << "\n";
    out_ << "  total in " << Num(b.In()) << ", total out " << Num(b.Out()) << ", gross exchange " << Num(b.gross)
         << ", imbalance relative to it " << Num(b.RelativeImbalance()) << "\n";
  };
  budget("Compound budget, whole domain", r.domain, false);
  budget("Compound budget, area 'estuary'", r.estuary, true);
  out_ << "Retention in the estuary (g/s): in " << Num(r.retentionIn) << ", removed " << Num(r.retentionLost)
       << ", to the marine side " << Num(r.retentionOut) << ", gross exchange " << Num(r.retentionGross)
       << ", imbalance relative to it " << Num(r.retentionImbalance)
       << "\n";
  out_ << "Estuary filtering capacity: " << Num(r.filteringCapacity) << " %\n";
  out_ << "Marine values: salinity " << Num(r.marine[0]) << " psu, total " << Num(r.marine[1])
       << " ug/l, dissolved " << Num(r.marine[2]) << " ug/l, suspended matter " << Num(r.marine[3])
       << " ug/g dw, sediment " << Num(r.marine[4]) << " ug/g dw\n";
}

void Listing::Notes(const Report& r) {
  // A second call adds nothing, so the notes and the warning count appear at most once.
  if (notesDone_) return;
  notesDone_ = true;
  for (const auto& n : r.notes) out_ << n << "\n";
  out_ << "Warnings: " << r.warnings.size() << "\n";
  for (const auto& w : r.warnings) out_ << "WARNING: " << w << "\n";
}

void Listing::Phases(const std::vector<std::pair<std::string, double>>& phases) {
  out_ << "Phase times (ms):";
  // Each phase prints as its name, its value and a semicolon, for example " read 1.5; solve 12;".
  for (const auto& p : phases) out_ << " " << p.first << " " << Num(p.second) << ";";
  out_ << "\n";
}

}  // namespace engine
