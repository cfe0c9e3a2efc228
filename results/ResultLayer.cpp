// The result layer: the 500 cells of the run shown, written through the map-layer library.
#include "results/ResultLayer.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/mervane/MervaneBinding.h"
#include "runtime/Format.h"
#include "runtime/VbError.h"
#include "services/DIOUtils.h"

namespace ResultLayer {
namespace {
// 504: the library wrote a value cut to its field's width.
constexpr int32_t kValueTooWide = 504;
// The codes of files the library could not make (201) or write out whole (505).
constexpr int32_t kCannotCreateFiles = 201;
constexpr int32_t kCannotWriteFiles = 505;

// What the three files of a layer of 500 cells and ten fields take on disk.
constexpr uint64_t kLayerBytes = (100 + 500 * 136) + (100 + 500 * 8) + (32 + 32 * 10 + 1 + 500 * (1 + 10 * 20) + 1);

// Why the library could not write the layer's files when it was for want of space: the reason the
// failed write left, or else a folder with less room than the layer takes. Empty otherwise.
std::string SpaceReason(int failedWrite) {
  if (failedWrite == ENOSPC || failedWrite == EDQUOT || failedWrite == EFBIG) return std::strerror(failedWrite);
  struct statvfs folder {};
  if (::statvfs(".", &folder) != 0) return {};
  // The superuser may fill the reserved blocks as well.
  const uint64_t room = static_cast<uint64_t>(::geteuid() == 0 ? folder.f_bfree : folder.f_bavail) * folder.f_frsize;
  return room < kLayerBytes ? std::strerror(ENOSPC) : std::string();
}

// A code other than 0 from the map-layer library: the layer is closed when the call left it open,
// its files are removed, and the code is raised for the caller's error box. `failedWrite` is the
// system's error number the call left behind.
void CheckLayerCode(int32_t code, const char* entryPoint, bool layerOpen, int failedWrite = 0) {
  if (code == 0) return;
  if (layerOpen) {
    int32_t ignored = 0;
    mervane::SHAPEFILECLOSE(ignored);
  }
  RemoveFiles();
  if (code == kCannotCreateFiles || code == kCannotWriteFiles)
    if (const std::string reason = SpaceReason(failedWrite); !reason.empty()) vb::Raise(75, kNoSpaceSource, reason);
  vb::Raise(code, "Mervane",
            std::string("The map-layer library refused ") + entryPoint + " with code " + std::to_string(code) +
                "; the result layer \"Map\" was not written.");
}
}  // namespace

bool NoSpace(const vb::ErrObject& err) { return err.Number == 75 && err.Source == kNoSpaceSource; }

void RemoveFiles() {
  for (const char* f : {"map.dbf", "map.shp", "map.shx", "Map.dbf", "Map.shp", "Map.shx"}) {
    std::error_code ec;
    std::filesystem::remove(f, ec);
  }
}

Ring CellRing(int i, int j, double estLengthKm, float convergenceLengthKm, float widthMouth) {
  const double dx = estLengthKm * 1000 / 50;
  const float L = static_cast<float>(static_cast<double>(convergenceLengthKm) * 1000);
  if (L == 0) vb::Raise(11);
  const double e = std::exp(-(i * dx) / L);
  const double dy = 5.0 * widthMouth * e / 10;
  const double y0 = 5.0 * widthMouth * (1 - e) / 2;
  const double x0 = i * dx, y = y0 + j * dy;
  const double xs[5] = {x0, x0 + dx, x0 + dx, x0, x0};
  const double ys[5] = {y, y, y + dy, y + dy, y};
  Ring r{};
  for (int p = 0; p < 5; ++p) {
    r.x[static_cast<size_t>(p)] = static_cast<float>(xs[p]);
    r.y[static_cast<size_t>(p)] = static_cast<float>(ys[p]);
  }
  return r;
}

std::vector<std::string> Write(const modTulmo::ResultGridArray& grid, const modTulmo::EstuaryRecord& estuary) {
  std::vector<std::string> fewerDecimals;
  std::vector<std::string> names(11), types(11);
  int32_t widths[11] = {}, decimals[11] = {}, fieldNumbers[11] = {};
  for (int k = 0; k < 10; ++k) {
    names[static_cast<size_t>(k)] = kFields[k];
    types[static_cast<size_t>(k)] = "DOUBLE";
    widths[k] = 20;
    decimals[k] = k == 0 ? 4 : 10;
  }
  int32_t err = 0;
  const int32_t fieldCount = 10;
  std::string typeBuffer = DIOUtils::JoinFixedWidth(types, 6);
  const std::string nameBuffer = DIOUtils::JoinFixedWidth(names, 4);
  // The library's files are written by its calls; what a failed write leaves in errno says why.
  errno = 0;
  mervane::SHAPEFILECREATE(err, "Map", "POLYGON", nameBuffer, 4, typeBuffer, 6, widths, decimals, fieldCount,
                           fieldNumbers);
  // From 204 on the files were made and the layer is open.
  CheckLayerCode(err, "SHAPEFILECREATE", err >= 204 && err < 300, errno);
  // A failure between create and close (a cell that cannot be placed) closes the layer and
  // drops its files: the library refuses a new layer while one is open.
  struct OpenLayer {
    bool open = true;
    ~OpenLayer() {
      if (!open) return;
      try {
        int32_t ignored = 0;
        mervane::SHAPEFILECLOSE(ignored);
      } catch (...) {
        // The error on its way out is the one to report.
      }
      RemoveFiles();
    }
  } layer;
  const std::string strings = DIOUtils::JoinFixedWidth({"a", ""}, 1);
  const int32_t zeroInts[1] = {0};
  const float zeroReals[1] = {0};
  const int32_t np = 5, none = 0, nd = 10;
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 10; ++j) {
      double values[10];
      for (int k = 0; k < 10; ++k) values[k] = static_cast<double>(grid(k, 10 * i + j));
      Ring r = CellRing(i, j, estuary.EstLength, estuary.Convergencelength, estuary.Widthmouth);
      mervane::SHAPEFILEWRITE(err, r.x.data(), r.y.data(), np, strings, 1, zeroInts, none, zeroInts, zeroInts, none,
                              zeroReals, zeroInts, none, values, fieldNumbers, nd);
      if (err == kValueTooWide) {
        // The library cuts a value's text to the field's width. Cut among the decimals it is the
        // same number with fewer of them; cut in its whole part it would be another number.
        for (int k = 0; k < 10; ++k) {
          if (!std::isfinite(values[k])) continue;
          const int length = std::snprintf(nullptr, 0, "%*.*f", widths[k], decimals[k], values[k]);
          if (length <= widths[k]) continue;
          if (length - decimals[k] - 1 > widths[k]) {
            vb::Raise(kValueTooWide, "Mervane",
                      std::string("A value of field ") + kFields[k] + " (" + vb::Format(values[k], "0.000E+00") +
                          ") is too large for the result layer; the result layer \"Map\" was not written.");
          }
          if (std::find(fewerDecimals.begin(), fewerDecimals.end(), kFields[k]) == fewerDecimals.end())
            fewerDecimals.push_back(kFields[k]);
        }
        err = 0;
      }
      if (err != 0) layer.open = false;
      CheckLayerCode(err, "SHAPEFILEWRITE", true);
    }
  layer.open = false;
  errno = 0;
  mervane::SHAPEFILECLOSE(err);
  CheckLayerCode(err, "SHAPEFILECLOSE", false, errno);
  // The library names the files by the layer name; the rest of the program reads them in lower
  // case, which a case-sensitive file system tells apart.
  for (const char* ext : {".shp", ".shx", ".dbf"}) {
    std::error_code ec;
    if (std::filesystem::exists(std::string("Map") + ext, ec))
      std::filesystem::rename(std::string("Map") + ext, std::string("map") + ext);
  }
  std::sort(fewerDecimals.begin(), fewerDecimals.end(), [](const std::string& a, const std::string& b) {
    return std::find(kFields, kFields + 10, a) < std::find(kFields, kFields + 10, b);
  });
  return fewerDecimals;
}

}  // namespace ResultLayer

