// CreateGrid: the eight binary grid files and the two text files of the current estuary's
// schematisation. Little-endian, no padding; the engine checks their sizes.
#include <filesystem>
#include <string>
#include <system_error>

#include "modelrun/grid_layout.h"
#include "modelrun/internal.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "runtime/Files.h"
#include "runtime/Math.h"

namespace modTulmo {

const std::array<const char*, 10> kGridFileNames = {"test.lga", "test.cco", "test.bna", "test.vol", "test.are",
                                                    "test.flo", "test.poi", "test.len", "test.srf", "test.tab"};

namespace {

// 52 cells along by 12 across, less a border cell on each side, leaves 50*10 = 500 estuary
// segments. The asserts below tie this to GridSegments (500 + 1 = 501) and the exchange sums (452
// + 511 + 0 = 963), so changing one constant alone stops the build.
constexpr int32_t kEstuarySegments = (GridCellsAlong - 2) * (GridCellsAcross - 2);
static_assert(kEstuarySegments < 625, "the segment table holds at most 624 estuary segments");
static_assert(kEstuarySegments + 1 == GridSegments);
static_assert(GridExchanges1 + GridExchanges2 + GridExchanges3 == GridExchanges);

// The header is seven Int32 values. With 12 cells across and 52 along they come to 12, 52, 500
// estuary segments, 1, 50*9 = 450, 51*10 = 510 and 0. LGA follows with the across index m outer
// and the along index n inner, the reverse of the coordinate order in test.cco.
void WriteLga(const GridLayout& grid) {
  vb::BinaryWriter out("test.lga");
  for (int32_t v : {GridCellsAcross, GridCellsAlong, kEstuarySegments, 1, (GridCellsAlong - 2) * (GridCellsAcross - 3),
                    (GridCellsAlong - 1) * (GridCellsAcross - 2), 0})
    out.WriteInt32(v);
  for (int m = 1; m <= GridCellsAcross; ++m)
    for (int n = 1; n <= GridCellsAlong; ++n) out.WriteInt32(grid.LGA[m][n]);
  out.Close();
}

// The header opens with the along count and then the across count, the reverse of test.lga. X is
// written in full before Y, and each table runs with n along outer and m across inner.
void WriteCco(const GridLayout& grid) {
  vb::BinaryWriter out("test.cco");
  out.WriteInt32(GridCellsAlong);
  out.WriteInt32(GridCellsAcross);
  out.WriteSingle(0.1f);
  out.WriteSingle(0.1f);
  out.WriteSingle(0.0f);
  out.WriteInt32(0);
  out.WriteInt32(1);
  for (int i = 0; i < 9; ++i) out.WriteInt32(0);
  for (const auto* table : {&grid.X, &grid.Y})
    for (int n = 1; n <= GridCellsAlong; ++n)
      for (int m = 1; m <= GridCellsAcross; ++m) out.WriteSingle((*table)[n][m]);
  out.Close();
}

// Two records, at time 0 and one day later, of the same values.
template <class Value>
void WriteTwoRecords(const std::string& path, int count, Value value) {
  vb::BinaryWriter out(path);
  for (int32_t time : {0, 86400}) {
    out.WriteInt32(time);
    for (int i = 1; i <= count; ++i) out.WriteSingle(value(i));
  }
  out.Close();
}

// Each exchange gives four Int32 values, so the file is 963*16 = 15408 bytes.
void WritePoi(const GridLayout& grid) {
  vb::BinaryWriter out("test.poi");
  for (int k = 1; k <= GridExchanges; ++k) {
    const GridExchange& q = grid.Q[k];
    for (int32_t v : {q.from, q.to, q.fromMinus1, q.toPlus1}) out.WriteInt32(v);
  }
  out.Close();
}

// A single leading Int32 0 comes first, then two Singles per exchange: 4 + 963*8 = 7708 bytes.
void WriteLen(const GridLayout& grid) {
  vb::BinaryWriter out("test.len");
  out.WriteInt32(0);
  for (int k = 1; k <= GridExchanges; ++k) {
    out.WriteSingle(grid.Q[k].L1);
    out.WriteSingle(grid.Q[k].L2);
  }
  out.Close();
}

// A header of six Int32 values comes first, then one Single per segment, 501 in all.
void WriteSrf(const GridLayout& grid) {
  vb::BinaryWriter out("test.srf");
  for (int32_t v : {GridCellsAcross, GridCellsAlong, GridSegments, GridSegments, GridSegments, 1}) out.WriteInt32(v);
  for (int s = 1; s <= GridSegments; ++s) out.WriteSingle(grid.S[s]);
  out.Close();
}

// The error_code overloads keep a missing file or a failed removal from throwing, so every name is
// still tried. A directory bearing one of the names is left alone.
void RemoveGridFiles() {
  for (const char* name : kGridFileNames) {
    std::error_code ec;
    if (!std::filesystem::is_directory(name, ec)) std::filesystem::remove(name, ec);
  }
}

}  // namespace

// The default branch covers NotWritten, and also None, which CreateGrid never passes here on
// success.
std::string GridNotMade(GridStop stop) {
  switch (stop) {
    case GridStop::NotLoaded: return "The estuary could not be read, execution halted";
    case GridStop::Refused: return "The estuary cannot be laid out as a grid, execution halted";
    case GridStop::NotComputed: return "The hydrodynamics of the estuary could not be computed, execution halted";
    default: return "The grid files of the estuary could not be written, execution halted";
  }
}

bool CreateGrid(const int32_t& envid, GridStop* stop) {
  // The lambda records where CreateGrid stopped, when the caller asked, and returns true only for
  // GridStop::None. Each exit goes through it so the result and *stop always agree.
  const auto stopped = [&](GridStop where) {
    if (stop) *stop = where;
    return where == GridStop::None;
  };
  // Whatever happens below, no grid of an earlier estuary is left for the engine.
  RemoveGridFiles();
  if (!GetEnvironmentData(envid)) return stopped(GridStop::NotLoaded);
  ui::DoEvents();
  bool refused = false;
  // The refused flag tells an estuary CalcGridParameters declined (its reason already shown) apart
  // from a run-time failure (its own error box).
  if (!CalcGridParameters(&refused)) return stopped(refused ? GridStop::Refused : GridStop::NotComputed);
  ui::DoEvents();

  bool written = false;
  // An error in any step leaves `written` false, so the result becomes NotWritten after the error
  // box. A dispersion option that is not coded returns early with the same outcome.
  detail::RunWithOwnMessage(" in procedure CreateGrid of Form frmEnvironment", [&] {
    EstuaryRecord& e = CurrentEstuary;
    e.EnvMarineArea = vb::Checked(e.EnvMarineDepth * e.EnvMarineWidth);
    e.EnvMarineFlow = vb::Checked(e.EnvMarineCurrent * e.EnvMarineArea);
    if (e.DispersionOption != 0 && e.DispersionOption != 1) {
      ui::MsgBox(" case not coded (dispersion option : " + std::to_string(e.DispersionOption) +
                 "\rError in module CreateGrid");
      return;
    }
    // The layout is computed once, and every writer below takes the same copy.
    const GridLayout grid = ComputeGridLayout();
    WriteLga(grid);
    WriteCco(grid);
    WriteOutline(grid);
    WriteTwoRecords("test.vol", GridSegments, [&](int s) { return grid.V[s]; });
    WriteTwoRecords("test.are", GridExchanges, [&](int k) { return grid.Q[k].A; });
    WriteTwoRecords("test.flo", GridExchanges, [&](int k) { return grid.Q[k].F; });
    WritePoi(grid);
    WriteLen(grid);
    WriteSrf(grid);
    WriteExchangeTable(grid);
    written = true;
  });
  return stopped(written ? GridStop::None : GridStop::NotWritten);
}

}  // namespace modTulmo
