// File handling of the two steps: old results are removed first, outputs are written under a
// temporary name and renamed, so a failed step never leaves a map the application would accept.
// The first error line goes to stderr, the full report to the listing.
#include "engine/Steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/Constants.h"
#include "engine/FileWrite.h"
#include "engine/GridFiles.h"
#include "engine/InputReader.h"
#include "engine/Listing.h"
#include "engine/MapFile.h"
#include "engine/Messages.h"
#include "engine/Model.h"
#include "engine/WorkFile.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;
// Elapsed time from a to b in milliseconds as a double, so phases shorter than a millisecond still
// show in the listing.
double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// One read into a string of the file's size; the errno of a failed open or read is the reason.
FileBytes ReadAll(const fs::path& path) {
  FileBytes f;
  // O_CLOEXEC keeps the descriptor from being inherited by any program started while the file is
  // open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    f.error = std::strerror(errno);
    return f;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    f.error = std::strerror(errno);
    ::close(fd);
    return f;
  }
  // Opening a folder read-only succeeds, so it is caught here and given its own reason instead of
  // a read error.
  if (S_ISDIR(st.st_mode)) {
    f.error = "it is a folder";
    ::close(fd);
    return f;
  }
  // The size is a hint only (a pipe or a growing file): read until the end.
  std::string bytes(S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 65536, '\0');
  size_t got = 0;
  for (;;) {
    // The buffer grows by doubling only when it is full. For a regular file it starts one byte
    // larger than the size, so an unchanged file never needs a resize: a 100-byte file gets 101
    // bytes, the first read returns 100, and the next returns 0.
    if (got == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    // A read interrupted by a signal is retried rather than reported as a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      f.error = std::strerror(errno);
      ::close(fd);
      return f;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // Drops the unused tail of the buffer, so bytes holds exactly what was read.
  bytes.resize(got);
  f.ok = true;
  f.bytes = std::move(bytes);
  return f;
}

void WriteAtomically(const fs::path& path, const std::string& bytes) {
  // The temporary sits beside the target, so the rename stays within one folder and replaces the
  // target in one step; a reader sees either no file or the complete one.
  const fs::path tmp = path.string() + ".tmp";
  // A nonzero result is an errno value. The partial temporary is removed before Fail throws, so no
  // half-written file is left under the .tmp name.
  if (const int error = WriteWholeFile(tmp.string(), bytes)) {
    std::error_code ec;
    fs::remove(tmp, ec);
    Fail("", Msg::CannotWrite, tmp.string(), std::strerror(error));
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    Fail("", Msg::CannotWrite, path.string(), ec.message());
  }
}

// Errors are ignored: used only where a leftover file decides nothing.
void Remove(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// An old result that cannot be removed would be taken for this run's: stop instead.
// A read-only file system refuses before it looks for the name: for a name that is not there, it
// is the folder that cannot be written.
bool RemoveOld(const fs::path& p, const char* step, std::ostream& err) {
  // Removing a name that does not exist is not an error here, so a missing old result counts as
  // removed.
  std::error_code ec;
  fs::remove(p, ec);
  if (!ec) return true;
  std::error_code there;
  // symlink_status does not follow links, so a dangling link counts as present rather than
  // missing.
  if (fs::symlink_status(p, there).type() == fs::file_type::not_found) {
    std::error_code ignored;
    const fs::path folder = fs::absolute(p, ignored).parent_path();
    err << step << ": " << Text(Msg::FolderNotWritable, folder.string(), ec.message()) << "\n";
  } else {
    err << step << ": " << Text(Msg::CannotRemove, p.string(), ec.message()) << "\n";
  }
  return false;
}

// Strips one trailing extension of the given kinds.
fs::path StemPath(const std::string& arg, std::initializer_list<const char*> exts) {
  // At most one extension is removed, the first listed that matches: with {".wrk", ".inp"},
  // "case.inp" gives "case", while "case.txt" stays as it is.
  fs::path p(arg);
  for (const char* e : exts)
    if (p.extension() == e) return p.replace_extension();
  return p;
}

// Standard error gets the first message and a count of the others; the listing gets all of them.
// The result is the error's own exit code.
int Report1(std::ostream& err, const char* step, Listing& lst, const EngineError& e) {
  err << step << ": " << e.what();
  if (!e.More().empty()) err << " (and " << e.More().size() << " more, see the listing)";
  err << "\n";
  lst.Error(e.what());
  for (const auto& m : e.More()) lst.Error(m);
  return e.ExitCode();
}

// The listing is written when the step ends. A step whose report could not be written has not
// succeeded: its product is removed so that nothing passes for a checked result.
int Finish(std::ostream& err, const char* step, Listing& lst, const std::string& listName, int code,
           const fs::path& product) {
  // Close returns an errno value, 0 on success. An earlier failure keeps its own exit code; only a
  // run that had succeeded loses its product and turns into a file error.
  const int error = lst.Close();
  if (error == 0) return code;
  err << step << ": " << Text(Msg::CannotWrite, listName, std::strerror(error)) << "\n";
  if (code != kExitOk) return code;
  Remove(product);
  return kExitFileIO;
}

}  // namespace

// "-np" is accepted and ignored, any other argument starting with '-' is a usage error, and
// exactly one input name is required.
int RunCorvix1(const std::vector<std::string>& args, std::ostream& err) {
  std::string input;
  for (const std::string& a : args) {
    if (!a.empty() && a[0] == '-') {
      if (a == "-np") continue;
      err << "corvix1: " << Text(Msg::UnknownOption, a) << "\n" << Text(Msg::UsageCorvix1) << "\n";
      return kExitUsage;
    }
    if (!input.empty()) {
      err << Text(Msg::UsageCorvix1) << "\n";
      return kExitUsage;
    }
    input = a;
  }
  if (input.empty()) {
    err << Text(Msg::UsageCorvix1) << "\n";
    return kExitUsage;
  }
  const auto start = Clock::now();
  const fs::path inputPath(input);
  const fs::path stem = StemPath(input, {".inp"});
  const fs::path dir = inputPath.parent_path();
  // The work file is named after the input's stem, while the map always uses kMapName in the
  // input's folder.
  const fs::path work = stem.string() + ".wrk";
  // A failed run must not leave results of an earlier one behind.
  if (!RemoveOld(dir / kMapName, "corvix1", err) || !RemoveOld(work, "corvix1", err)) return kExitFileIO;
  // A temporary left by an interrupted map write is cleared as well; failure to remove it is
  // ignored.
  Remove(fs::path((dir / kMapName).string() + ".tmp"));

  Listing lst(stem.string() + ".lst", false);
  if (!lst.Ok()) {
    err << "corvix1: " << Text(Msg::CannotWrite, stem.string() + ".lst", std::strerror(lst.OpenError())) << "\n";
    return kExitFileIO;
  }
  lst.Heading(std::string("Tulmo engine ") + kEngineVersion + ", step 1: reading and checking " + input);
  Report report;
  const int code = [&]() -> int {
    try {
      TakeGridDecodeTime();
      const auto t0 = Clock::now();
      const FileBytes in = ReadAll(inputPath);
      if (!in.ok) Fail("", Msg::CannotOpen, input, in.error);
      const std::string inputName = inputPath.filename().string();
      double gridMs = 0;
      // Grid files are read relative to the input's folder. Their read time is added up in gridMs
      // and later subtracted from the parse phase, so it is not counted twice.
      const FileSource files = [&](const std::string& name) {
        const auto a = Clock::now();
        FileBytes f = ReadAll(dir / name);
        gridMs += Ms(a, Clock::now());
        return f;
      };
      Problem p = ReadInput(inputName, in.bytes, files, report);
      const auto t1 = Clock::now();
      gridMs += TakeGridDecodeTime();
      // The result is discarded. The call runs here so that problems with the constants are
      // reported in step 1; RunModel interprets them again without a report.
      InterpretConstants(p.constants, inputName, &report);
      RepairWaterBalance(p, report);
      CheckConnected(p);
      const auto t2 = Clock::now();
      // The warning count is stored before encoding, so it travels in the work file to step 2.
      p.warnings = static_cast<int>(report.warnings.size());
      // Reached only after every check has passed. Since the old work file was removed at the
      // start, any earlier throw leaves no work file at all.
      WriteAtomically(work, EncodeWork(p));
      const auto t3 = Clock::now();
      lst.Problem(p);
      lst.Notes(report);
      lst.Phases({{"parse input", Ms(t0, t1) - gridMs},
                  {"read grid files", gridMs},
                  {"check constants, water balance, connection", Ms(t1, t2)},
                  {"write work file", Ms(t2, t3)},
                  {"total", Ms(start, Clock::now())}});
      lst.Line("Step 1 completed: " + work.string() + " written.");
      return kExitOk;
    } catch (const EngineError& e) {
      // Notes gathered before the error still reach the listing, ahead of the error itself.
      lst.Notes(report);
      return Report1(err, "corvix1", lst, e);
    } catch (const std::bad_alloc&) {
      // std::bad_alloc derives from std::exception, so this handler must stay before the general
      // one to get its own message.
      return Report1(err, "corvix1", lst, EngineError(kExitNumerical, Text(Msg::Internal, "out of memory")));
    } catch (const std::exception& e) {
      return Report1(err, "corvix1", lst, EngineError(kExitNumerical, Text(Msg::Internal, e.what())));
    }
  }();
  // If the listing cannot be written, the work file is removed even though every check passed.
  return Finish(err, "corvix1", lst, stem.string() + ".lst", code, work);
}

// The argument may name the work file, the input file or the bare stem; all of them lead to the
// same stem.
int RunTulmo(const std::vector<std::string>& args, std::ostream& err) {
  std::string arg;
  for (const std::string& a : args) {
    if (!a.empty() && a[0] == '-') {
      if (a == "-np") continue;
      err << "tulmo: " << Text(Msg::UnknownOption, a) << "\n" << Text(Msg::UsageTulmo) << "\n";
      return kExitUsage;
    }
    if (!arg.empty()) {
      err << Text(Msg::UsageTulmo) << "\n";
      return kExitUsage;
    }
    arg = a;
  }
  if (arg.empty()) {
    err << Text(Msg::UsageTulmo) << "\n";
    return kExitUsage;
  }
  const auto start = Clock::now();
  const fs::path stem = StemPath(arg, {".wrk", ".inp"});
  // The map is written into the folder of the work file.
  const fs::path dir = stem.parent_path();
  const fs::path work = stem.string() + ".wrk";
  const fs::path map = dir / kMapName;
  // Only the map is removed beforehand: the work file is this step's input.
  if (!RemoveOld(map, "tulmo", err)) return kExitFileIO;
  Listing lst(stem.string() + ".lst", true);
  if (!lst.Ok()) {
    err << "tulmo: " << Text(Msg::CannotWrite, stem.string() + ".lst", std::strerror(lst.OpenError())) << "\n";
    return kExitFileIO;
  }
  lst.Heading(std::string("Tulmo engine ") + kEngineVersion + ", step 2: steady state from " + work.string());
  Report report;
  const int code = [&]() -> int {
    try {
      const auto t0 = Clock::now();
      const FileBytes w = ReadAll(work);
      if (!w.ok) Fail("", Msg::CannotOpen, work.string(), w.error);
      const Problem p = DecodeWork(w.bytes, work.filename().string());
      const auto t1 = Clock::now();
      // RunModel fills in r.times, which the phase table below reports next to the read and write
      // times measured here.
      const ModelResult r = RunModel(p, report);
      const auto t2 = Clock::now();
      const std::string bytes = EncodeMap(p, r);
      WriteAtomically(map, bytes);
      const auto t3 = Clock::now();
      lst.Results(p, r);
      lst.Notes(report);
      lst.Phases({{"read work file", Ms(t0, t1)},
                  {"assemble", r.times.assemble},
                  {"factor", r.times.factor},
                  {"solve", r.times.solve},
                  {"outputs and food chain", r.times.foodChain},
                  {"write map", Ms(t2, t3)},
                  {"total", Ms(start, Clock::now())}});
      lst.Line("Step 2 completed: " + map.string() + " written (" + std::to_string(bytes.size()) + " bytes).");
      return kExitOk;
    } catch (const EngineError& e) {
      lst.Notes(report);
      return Report1(err, "tulmo", lst, e);
    } catch (const std::bad_alloc&) {
      return Report1(err, "tulmo", lst, EngineError(kExitNumerical, Text(Msg::Internal, "out of memory")));
    } catch (const std::exception& e) {
      return Report1(err, "tulmo", lst, EngineError(kExitNumerical, Text(Msg::Internal, e.what())));
    }
  }();
  // A listing that cannot be written removes the map, so the failed step leaves no map behind.
  return Finish(err, "tulmo", lst, stem.string() + ".lst", code, map);
}

}  // namespace engine
