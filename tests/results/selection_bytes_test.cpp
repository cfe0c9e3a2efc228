// The files a run's selection writes (listings, statistics, the result layer), kept byte for byte
// for a map whose values reach every corner of the number pictures and the layer's columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "modelrun/modTulmo.h"
#include "platform/ui/MsgBox.h"
#include "results/ResultLayer.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/ResultMap.h"
#include "tests/support/TestDir.h"

using namespace modTulmo;

namespace {

uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Quantity k of cell s. Many values repeat within a quantity with different areas, so the order
// that the sort leaves equal values in shows; the rest are halves, values one step from a
// rounding boundary, tiny, huge, and one too wide for the layer's ten decimals.
float Tricky(int k, int s) {
  const uint32_t h = Mix(static_cast<uint32_t>(k * 1000 + s + 1));
  if (k == 10) {
    // Areas, a few of them equal.
    const float areas[] = {1.0e4f, 2.5e4f, 3.33333e4f, 1.25e5f, 7.0e5f};
    return h % 3 == 0 ? areas[h % 5] : 1.0e4f + static_cast<float>(h % 900000);
  }
  const float special[] = {0.0f,       -0.0f,       0.125f,      2.5f,       9.995f,      0.0005f,
                           1.0e-5f,    1.0e-12f,    0.99999994f, 99.995f,    0.45f,       1234567.0f,
                           9999999.0f, 1.0e7f,      3.4e-38f,    123456.75f, 5.0e-5f,     0.00095f,
                           95.05f,     4.999999f,   12.25f,      1.5e9f,     1.23456789f, 8.5e8f};
  const uint32_t pick = h % 64;
  if (pick < 24) return special[pick];
  if (pick < 40) return static_cast<float>(pick % 5) * 0.5f;  // ties
  // Spread over twenty decades.
  const double exponent = static_cast<double>(h % 2000) / 100.0 - 12.0;
  return static_cast<float>(std::pow(10.0, exponent) * (1.0 + (h >> 20) / 4096.0));
}

// FNV-1a over a file's bytes; the .dbf header's date of last change (bytes 1 to 3) is left out.
uint64_t Digest(const std::string& file) {
  const std::string bytes = testsupport::ReadFile(file);
  uint64_t h = 0xcbf29ce484222325ULL;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (file.ends_with(".dbf") && i >= 1 && i <= 3) continue;
    h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ULL;
  }
  return h;
}

TEST(SelectionBytes, ListingsStatisticsAndLayerKeepTheirBytes) {
  ResetModuleState();
  CurrentEstuary.EstLength = 40;
  CurrentEstuary.Convergencelength = 25;
  CurrentEstuary.Widthmouth = 3000;
  testsupport::WriteFile("7.map", testsupport::ResultMap(500, Tricky));
  ui::MsgBoxRecorder boxes;
  ASSERT_TRUE(ReadMap(7));
  ResultLayer::Write(ResultGrid, CurrentEstuary);
  EXPECT_TRUE(boxes.boxes().empty());
  const struct {
    const char* file;
    uint64_t digest;
  } kept[] = {
      {"testfull.txt", 0x3e972a7036b72732}, {"Sorted.txt", 0x035800f8a2b6e453}, {"7-stat.txt", 0x777bc5eb33aa5130},
      {"map.shp", 0xd4f5ca694adf16c6},      {"map.shx", 0xd50d6bdffbc63640},    {"map.dbf", 0xd0f2dd9a09bcdc48},
  };
  for (const auto& k : kept) EXPECT_EQ(Digest(k.file), k.digest) << k.file;
}

}  // namespace
