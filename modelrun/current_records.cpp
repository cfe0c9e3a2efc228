// The module's program-wide state: the current scenario records, the calculation window's choice,
// the result grid, and the small services around them.
#include <fstream>
#include <system_error>

#include "modelrun/ResultWindow.h"
#include "modelrun/internal.h"
#include "modelrun/modTulmo.h"
#include "records/RecordTables.h"
#include "runtime/Format.h"
#include "runtime/Variant.h"
#include "services/Useful.h"

namespace modTulmo {

// The current scenario records that the loaders fill and the engine input reads; ResetModuleState
// returns each of them to a value-initialised record.
CompoundRecord CurrentCompound;
EmissionRecord CurrentEmission;
EstuaryRecord CurrentEstuary;
AdvancedDetailRecord CurrentAdvancedDetail;
RunRecord CurrentRun;
CalcSelectionRecord CalcSelection;

GridParametersRecord GridParameters;
double DispersionCalc = 0;

MapHeaderRecord MapHeader;
ResultGridArray ResultGrid;
int32_t ResultCellsAlong = 0;
int32_t ResultCellsAcross = 0;

namespace {
// Set and read only through SetResultWindow and GetResultWindow; ResetModuleState leaves it as it
// is, so a registered window outlives a reset.
ResultWindow* gResultWindow = nullptr;
}

void SetResultWindow(ResultWindow* window) { gResultWindow = window; }
ResultWindow* GetResultWindow() { return gResultWindow; }

void ResetModuleState() {
  CurrentCompound = {};
  CurrentEmission = {};
  CurrentEstuary = {};
  CurrentAdvancedDetail = {};
  CurrentRun = {};
  CalcSelection = {};
  GridParameters = {};
  DispersionCalc = 0;
  MapHeader = {};
  ResultGrid = {};
  ResultCellsAlong = 0;
  ResultCellsAcross = 0;
}

bool FileExists(const std::string& path) {
  // The runtime's test already refuses folders and unreadable files, and never raises.
  return vb::FileExists(path);
}

// A negative count raises error 9 and changes nothing; otherwise every earlier value is dropped
// and all substances * kCells cells start at 0.
void ResultGridArray::Resize(int32_t substances) {
  if (substances < 0) vb::Raise(9);
  values_.assign(static_cast<std::size_t>(substances) * kCells, 0.0f);
  substances_ = substances;
}

// Substance k's cells lie together: cell s of substance 2 is element 2 * kCells + s. An index
// outside either range raises error 9 rather than reaching past the vector.
float& ResultGridArray::operator()(int32_t k, int32_t s) {
  if (k < 0 || k >= substances_ || s < 0 || s >= kCells) vb::Raise(9);
  return values_[static_cast<std::size_t>(k) * kCells + s];
}

float ResultGridArray::operator()(int32_t k, int32_t s) const {
  if (k < 0 || k >= substances_ || s < 0 || s >= kCells) vb::Raise(9);
  return values_[static_cast<std::size_t>(k) * kCells + s];
}

namespace detail {

// Goes through the runtime's text of the value, so the double carries the decimal digits that text
// shows rather than the float's exact binary widening; out starts at 0.
double Widen(float value) {
  double out = 0;
  vb::ParseNumber(vb::SingleText(value), out);
  return out;
}

double Widen(double value) {
  double out = 0;
  vb::ParseNumber(vb::DoubleText(value), out);
  return out;
}

std::string Num(double value, std::string_view picture) { return Useful::chgDecimal(vb::Format(value, picture)); }
std::string Num(float value, std::string_view picture) { return Useful::chgDecimal(vb::Format(value, picture)); }

// Pads on the left with blanks, e.g. "12" at width 5 gives "   12"; a text wider than the field
// raises error 5 instead of being cut.
std::string RightAlign(const std::string& text, std::size_t width) {
  if (text.size() > width) vb::Raise(5);
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace detail

// Emission and estuary ids take five digits, the others four: id 4 reads "00004" for an emission
// and "0004" for a compound.
const char* PickIdPicture(records::RecordTable table) {
  switch (table) {
    case records::RecordTable::Emission:
    case records::RecordTable::Environment: return "00000";
    default: return "0000";
  }
}

}  // namespace modTulmo
