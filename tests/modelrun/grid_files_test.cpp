/*
 * Checks that CreateGrid turns a database estuary into the grid files with exact byte sizes and
 * layouts. It also checks that WriteExchangeTable writes fixed-width columns and throws when a
 * value overflows its column, and that a refused estuary or a failed write is reported in one
 * message box. Binary files are read back whole and decoded with 4-byte integer and float readers
 * at computed offsets. The text exchange table is cross-checked against the binary flows and
 * pointers. Each test starts from ResetModuleState, with the scenario database open and message
 * boxes captured by a recorder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "modelrun/grid_layout.h"
#include "modelrun/modTulmo.h"
#include "runtime/VbError.h"
#include "tests/records/ScenarioDb.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TestDir.h"

using namespace modTulmo;

namespace {

// Fails the test, without stopping it, when testsupport::Lines reports leftover text after the
// last line it returns.
std::vector<std::string> Lines(const std::string& text) {
  std::string tail;
  std::vector<std::string> lines = testsupport::Lines(text, &tail);
  EXPECT_EQ(tail.size(), 0u);
  return lines;
}

// Copies four bytes in host byte order, which avoids an unaligned read; offset + 4 must lie within
// bytes, since nothing checks it.
int32_t IntAt(const std::string& bytes, std::size_t offset) {
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}
float FloatAt(const std::string& bytes, std::size_t offset) {
  float v = 0;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// SetUp clears the module's global records before each test; the db and boxes members are already
// built when it runs.
class GridFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetModuleState(); }
  testdb::OpenScenario db{true};  // the delivered estuaries; estuary 1 is the yearly "defaultavg"
  ui::MsgBoxRecorder boxes;
};

TEST_F(GridFilesTest, DefaultEstuaryGivesTheTenFilesInTheirLayouts) {
  ASSERT_TRUE(CreateGrid(1));
  EXPECT_TRUE(boxes.boxes().empty());
  // Each size follows from its layout. test.lga is a 28-byte header plus 12 × 52 int32 (28 + 2496
  // = 2524). test.vol holds two records of a time plus 501 floats (2 × 2008), and test.are and
  // test.flo two of 963 (2 × 3856). test.poi takes 16 bytes per exchange (963 × 16), test.len 4 +
  // 963 × 8 and test.srf 24 + 4 × 501.
  const std::map<std::string, std::uintmax_t> sizes = {
      {"test.lga", 2524}, {"test.cco", 5056}, {"test.vol", 4016}, {"test.are", 7712},
      {"test.flo", 7712}, {"test.poi", 15408}, {"test.len", 7708}, {"test.srf", 2028}};
  for (const auto& [name, size] : sizes) EXPECT_EQ(std::filesystem::file_size(name), size) << name;

  // The grid parameters of the generic estuary, as its row documents them.
  EXPECT_DOUBLE_EQ(GridParameters.CalcConvergence, 31.1);
  EXPECT_DOUBLE_EQ(GridParameters.Dispersion1, 725.3);
  EXPECT_DOUBLE_EQ(GridParameters.CalcSaltIntrusion, 108.4);
  EXPECT_DOUBLE_EQ(CurrentEstuary.EnvMarineArea, 20 * 20000.0);
  EXPECT_DOUBLE_EQ(CurrentEstuary.EnvMarineFlow, 0.1 * 20 * 20000.0);

  const std::string lga = testsupport::ReadFile("test.lga");
  const int32_t header[] = {12, 52, 500, 1, 450, 510, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(IntAt(lga, 4 * i), header[i]) << i;
  // Cells are stored with n varying fastest, so LGA(2, 2) reads offset 28 + 4 × 53 = 240. The four
  // corner checks fit (n − 2) × 10 + m, numbering the 10 × 50 inner cells 2 to 501. The checked
  // cells on rows n = 1 and n = 52 hold 1 and −1, and cells outside hold 0.
  auto LGA = [&](int m, int n) { return IntAt(lga, 28 + 4 * ((m - 1) * 52 + (n - 1))); };
  EXPECT_EQ(LGA(2, 2), 2);
  EXPECT_EQ(LGA(11, 2), 11);
  EXPECT_EQ(LGA(2, 51), 492);
  EXPECT_EQ(LGA(11, 51), 501);
  EXPECT_EQ(LGA(5, 1), 1);
  EXPECT_EQ(LGA(5, 52), -1);
  EXPECT_EQ(LGA(1, 30), 0);
  EXPECT_EQ(LGA(12, 1), 0);

  const std::string cco = testsupport::ReadFile("test.cco");
  // The 64-byte header of test.cco gives the counts as 52 then 12. X starts at byte 64 and Y at 64
  // + 2496 = 2560, each indexed (n − 1) × 12 + (m − 1), so X(51, 1) sits at 64 + 4 × 600.
  EXPECT_EQ(IntAt(cco, 0), 52);
  EXPECT_EQ(IntAt(cco, 4), 12);
  EXPECT_EQ(FloatAt(cco, 8), 0.1f);
  EXPECT_EQ(FloatAt(cco, 12), 0.1f);
  EXPECT_EQ(IntAt(cco, 24), 1);
  EXPECT_EQ(FloatAt(cco, 64 + 4 * (50 * 12)), 0.1f + 160000.0f);  // X(51, 1): the head
  // The banks Y(n, 1) and Y(n, 11) lie symmetric about the axis of the 6 km wide mouth.
  for (int n : {1, 52}) EXPECT_NEAR(FloatAt(cco, 2560 + 48 * (n - 1)) + FloatAt(cco, 2560 + 48 * (n - 1) + 40), 6000.2, 1e-3);
  // Both records of the time-dependent files hold the same values, at times 0 and 86400.
  for (const auto& [name, count] : std::map<std::string, int>{{"test.vol", 501}, {"test.are", 963}, {"test.flo", 963}}) {
    const std::string bytes = testsupport::ReadFile(name);
    // Each record is a 4-byte time followed by count floats, so the second record of test.vol
    // starts at 4 + 4 × 501 = 2008.
    const std::size_t record = 4 + 4 * count;
    EXPECT_EQ(IntAt(bytes, 0), 0) << name;
    EXPECT_EQ(IntAt(bytes, record), 86400) << name;
    EXPECT_EQ(bytes.substr(4, record - 4), bytes.substr(record + 4)) << name;
  }
  const std::string flo = testsupport::ReadFile("test.flo");
  // Byte 0 holds the time, so flow(k) reads exchange k counted from 1; flow(451) equals
  // EnvMarineFlow, 0.1 × 20 × 20000 = 40000.
  auto flow = [&](int k) { return FloatAt(flo, 4 * k); };
  EXPECT_EQ(flow(451), 40000.0f);
  EXPECT_EQ(flow(452), 40116.25f);
  EXPECT_EQ(flow(963), 0.0f);
  EXPECT_EQ(flow(453), -11.625f);
  const std::string poi = testsupport::ReadFile("test.poi");
  // Four int32 pointers per exchange, 16 bytes each; pointer(451, 0) is −2, the same first field
  // the exchange table shows for exchange 451.
  auto pointer = [&](int k, int i) { return IntAt(poi, 16 * (k - 1) + 4 * i); };
  EXPECT_EQ(pointer(451, 0), -2);
  EXPECT_EQ(pointer(452, 1), -4);
  EXPECT_EQ(pointer(963, 3), 2);
  EXPECT_EQ(pointer(962, 1), -1);
  const std::string srf = testsupport::ReadFile("test.srf");
  const int32_t srfHeader[] = {12, 52, 501, 501, 501, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(IntAt(srf, 4 * i), srfHeader[i]);
  EXPECT_EQ(FloatAt(srf, 24), 40000.0f * 20000.0f);
  EXPECT_EQ(IntAt(testsupport::ReadFile("test.len"), 0), 0);

  // The exchange table: fixed-width records the engine reads by column.
  const std::vector<std::string> tab = Lines(testsupport::ReadFile("test.tab"));
  // Eight header lines precede the 963 exchange lines, so exchange k is tab[7 + k].
  ASSERT_EQ(tab.size(), 8u + 963);
  EXPECT_EQ(tab[0], "   452   511     0 ; nr of exchanges in 3 directions");
  EXPECT_EQ(tab[6], "                  1      1      1      1");
  // Four 6-wide pointers, one 12-wide value and four 11-wide values fill exactly 80 columns (24 +
  // 12 + 44), so the exchange number must start at column 80.
  for (int k = 1; k <= 963; ++k) {
    const std::string& line = tab[7 + k];
    ASSERT_EQ(line.substr(80), " ; " + std::to_string(k)) << line;
  }
  EXPECT_EQ(tab[8 + 450].substr(0, 24), "    -2     1     0    -4");
  // Columns 47 to 57 hold the flow; exchange 451 shows the 40000 read from test.flo at five
  // significant digits.
  EXPECT_EQ(tab[8 + 450].substr(47, 11), " 4.0000E+04");
  EXPECT_EQ(tab[8 + 451].substr(47, 11), " 4.0116E+04");
  EXPECT_EQ(tab[8 + 962].substr(47, 11), " 0.0000E+00");
  EXPECT_EQ(tab[8 + 452].substr(47, 11), "-1.1625E+01");
  // Along dispersion: the physical value D1 (1 - beta (e^(x/a) - 1)) at the mouth; upstream of
  // about 108 km it turns negative and the numerical minimum (Q / 10) dx / A / 2 holds.
  const std::string are = testsupport::ReadFile("test.are");
  // Columns 24 to 35 hold the 12-wide dispersion field of exchange k.
  auto dispersion = [&](int k) { return std::stod(tab[7 + k].substr(24, 12)); };
  // Along flows are negative here (flow(453) is −11.625), so the leading minus makes the floor
  // positive; dx is 160000 / 50 = 3200 m.
  auto minimum = [&](int k) { return -static_cast<double>(flow(k)) * (160000.0 / 50) / FloatAt(are, 4 * k) / 2; };
  // Maps inner cell (n, m) to its along exchange: (2, 2) gives 453 and (52, 11) gives 962, so the
  // loop covers 510 exchanges.
  auto along = [](int n, int m) { return 452 + (n - 2) * 10 + (m - 1); };
  auto physical = [&](int n) {
    // x and a pass through float so that the expectation rounds as the single-precision inputs do;
    // for n = 2, x is 3200.1 m.
    const double x = static_cast<float>((n - 1) * 3200.0 + 0.1f), a = static_cast<double>(31.1f) * 1000;
    const double beta = static_cast<float>(GridParameters.Beta);
    return static_cast<double>(725.3f) * (1 - beta * (std::exp(x / a) - 1));
  };
  int atMinimum = 0;
  for (int n = 2; n <= 52; ++n) {
    for (int m = 2; m <= 11; ++m) {
      const int k = along(n, m);
      // The written value is whichever of the two is larger, matched to a relative 1E-6, which the
      // field's seven digits allow.
      const double expected = std::max(minimum(k), physical(n));
      ASSERT_NEAR(dispersion(k), expected, expected * 1e-6) << k;
      if (physical(n) < minimum(k)) ++atMinimum;
    }
  }
  // Both regimes must occur: physical dispersion above 700 next to the mouth, a negative value at
  // the head, and more than 100 exchanges held at the floor.
  EXPECT_GT(physical(2), 700);
  EXPECT_LT(physical(52), 0);
  EXPECT_GT(atMinimum, 100);

  const std::vector<std::string> bna = Lines(testsupport::ReadFile("test.bna"));
  // Six lines per cell make 3000 lines for 500 cells: a header, then five points whose last
  // repeats the first. The second block is cell 12.
  ASSERT_EQ(bna.size(), 3000u);
  EXPECT_EQ(bna[0], "\"2\",\"\",5");
  EXPECT_EQ(bna[1], bna[5]);  // the ring closes
  EXPECT_EQ(bna[6], "\"12\",\"\",5");
  EXPECT_EQ(bna[2994], "\"501\",\"\",5");
}

TEST_F(GridFilesTest, ExchangeFieldsFillTheirWidths) {
  // A default GridLayout with one exchange set shows the column widths: the fourth pointer runs
  // straight into the 12-wide 1.234500E+03 with no space between.
  GridLayout grid;
  grid.Q[1] = {2, 3, 0, 4, 1234.5, 50.0f, -0.001f, 12.5f, 12.5f};
  WriteExchangeTable(grid);
  const std::vector<std::string> tab = Lines(testsupport::ReadFile("test.tab"));
  EXPECT_EQ(tab[8], "     2     3     0     41.234500E+03 5.0000E+01-1.0000E-03 1.2500E+01 1.2500E+01 ; 1");
  // −1.234500E+03 needs 13 columns, so the writer throws VbError instead of shifting the later
  // columns.
  grid.Q[2].D = -1234.5;  // one character too wide
  EXPECT_THROW(WriteExchangeTable(grid), vb::VbError);
}

TEST_F(GridFilesTest, NoGridOfAnEarlierEstuaryOutlivesAFailure) {
  // Stale files of an earlier estuary must be gone after the refusal, even though no file is
  // written.
  for (const char* name : kGridFileNames) testsupport::WriteFile(name, "stale");
  // Width at X equal to the mouth width is refused; only the start of the prompt is checked.
  db.Raw("UPDATE Environment SET WidthAtX = WidthMouth WHERE ID = 1");
  GridStop stop{};
  EXPECT_FALSE(CreateGrid(1, &stop));
  EXPECT_EQ(stop, GridStop::Refused);
  // The estuary is refused with its reason; nothing failed to be written.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].prompt.rfind("Width at X (", 0), 0u) << boxes.boxes()[0].prompt;
  for (const char* name : kGridFileNames) EXPECT_FALSE(std::filesystem::exists(name)) << name;

  for (const char* name : kGridFileNames) testsupport::WriteFile(name, "stale");
  // A missing estuary also removes the stale files, and it reports NotLoaded instead of Refused.
  EXPECT_FALSE(CreateGrid(999, &stop));  // no such estuary
  EXPECT_EQ(stop, GridStop::NotLoaded);
  for (const char* name : kGridFileNames) EXPECT_FALSE(std::filesystem::exists(name)) << name;
}

TEST_F(GridFilesTest, AFileThatCannotBeWrittenIsReported) {
  // A directory named test.tab makes that one write fail while the other files can still be
  // written.
  std::filesystem::create_directory("test.tab");
  EXPECT_FALSE(CreateGrid(1));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  const std::string& prompt = boxes.boxes()[0].prompt;
  EXPECT_EQ(prompt.rfind("Error 75 (", 0), 0u) << prompt;
  EXPECT_NE(prompt.find(") in procedure CreateGrid of Form frmEnvironment"), std::string::npos) << prompt;
  // test.srf keeps its full size, so it is written before test.tab and the failure leaves it in
  // place.
  EXPECT_EQ(std::filesystem::file_size("test.srf"), 2028u);  // written before the failure
}

}  // namespace

namespace {

// The editor's defaults made 200 km long: the head would be 1E-10 m wide and the grid's cells
// lose their area. The grid step refuses it in the editor's words and writes nothing.
TEST_F(GridFilesTest, AnEstuaryNarrowingToNothingWritesNoGridAndSaysWhy) {
  // The width halves within 5 km, so the convergence length is 5 / ln 2 ≈ 7.21 km, rounded to 7.2
  // km. The head width 100 × e^(−200 / 7.2) ≈ 8.6E-11 m is the figure in the message.
  db.Raw("UPDATE Environment SET WidthMouth = 100, WidthAtX = 50, XfromMouth = 5, EstLength = 200, "
         "FlowRiverAvg = 1, TideAvg = 1, EstDepth = 5, DispersionOption = 0 WHERE ID = 1");
  EXPECT_FALSE(CreateGrid(1));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].prompt,
            "Width at the head of the estuary (8.6E-11 m) must be at least 0.1 m: shorten the Estuary length or raise "
            "the Width at X");
  for (const char* name : kGridFileNames) EXPECT_FALSE(std::filesystem::exists(name)) << name;
}

}  // namespace
