// The listing <stem>.lst: step 1 rewrites it, step 2 appends. It is the engine's full report:
// what was read, warnings, budgets, invariants, phase times and errors. Plain text, LF ends.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Model.h"
#include "engine/Problem.h"
#include "engine/Report.h"

namespace engine {

class Listing {
 public:
  // Opens (creates or truncates, or appends) the file; Ok() says whether that worked.
  Listing(const std::string& path, bool append);
  ~Listing();
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;
  bool Ok() const { return fd_ >= 0; }
  // The errno of the failed open, 0 when it opened.
  int OpenError() const { return openError_; }
  // Writes what was collected and closes the file: 0, or the errno of the write or close
  // that failed. Later calls return the same.
  int Close();

  void Heading(const std::string& text);
  void Line(const std::string& text);
  void Error(const std::string& text);
  void Problem(const engine::Problem& p);
  void Results(const engine::Problem& p, const ModelResult& r);
  void Notes(const Report& r);
  void Phases(const std::vector<std::pair<std::string, double>>& phases);

 private:
  // The text is collected and written once at Close, so a failure has one errno to report.
  std::ostringstream out_;
  int fd_ = -1;
  int openError_ = 0;
  int closeError_ = 0;
  bool notesDone_ = false;
};

}  // namespace engine
