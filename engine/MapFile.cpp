// Values are narrowed to float32 here; CheckMapValues has already refused anything non-finite
// or beyond float range, so the map never holds inf or NaN.
#include "engine/MapFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Coefficients.h"
#include "engine/FoodChain.h"
#include "engine/Messages.h"
#include "engine/Model.h"
#include "engine/Text.h"

namespace engine {

namespace {

// Turns the model state into the result map and encodes it. ComputeMapValues derives the
// quantities of every estuary cell, including food-chain organisms for organic compounds, plus six
// marine values. CheckMapValues then refuses non-finite or too large values and zeroes negatives
// that lie within round-off. EncodeMap writes a ModelResult as fixed-width texts followed by
// little-endian 32-bit integers and floats.
void Fixed(std::string& out, const std::string& text, size_t width) {
  // Cuts the text to width and pads it with blanks, so every field takes exactly width bytes.
  std::string t = text.substr(0, width);
  t.resize(width, ' ');
  out += t;
}

// Little-endian words, appended whole.
void U32(std::string& out, uint32_t u) {
  // Swapping on a big-endian host makes the bytes little-endian whatever the platform.
  if constexpr (std::endian::native != std::endian::little) u = __builtin_bswap32(u);
  char b[4];
  std::memcpy(b, &u, 4);
  out.append(b, 4);
}

void I32(std::string& out, int32_t v) { U32(out, static_cast<uint32_t>(v)); }

void F32(std::string& out, double v) { U32(out, std::bit_cast<uint32_t>(static_cast<float>(v))); }

}  // namespace

MapValues ComputeMapValues(const Problem& p, const ModelConstants& m, const std::vector<SegmentState>& state,
                           const std::vector<double>& salinity, const std::vector<double>& compound,
                           double filteringCapacity) {
  using namespace coef;
  const bool organic = m.istype == kOrganic;
  const double rhoB = m.DENSED;
  FoodChainParams fc;
  if (organic) fc = FoodChainOf(m);
  // The food chain's rates depend on the zone only.
  std::array<FoodChainKinetics, 4> kinetics{};
  std::array<bool, 4> kineticsMade{};
  // The slots are: 0 salinity, 1 total, 2 dissolved (free plus DOC), 3 per suspended matter of the
  // zone, 4 sediment with background, 5 to 9 the five organisms when biota is wanted and the
  // compound is organic, and 10 the surface. Every other slot stays 0.
  auto quantities = [&](int i, std::array<double, kMapQuantities>& q, bool biota) {
    const SegmentState& st = state[i];
    // Zones run from 1, so z indexes m.SS and kinetics from 0.
    const int z = st.zone - 1;
    const double c = compound[i];
    q.fill(0.0);
    q[0] = salinity[i];
    q[1] = kGramPerM3ToMicrogramPerLitre * c;
    q[2] = kGramPerM3ToMicrogramPerLitre * (st.fFree + st.fDoc) * c;
    q[3] = 1e6 * st.fPart * c / m.SS[z];
    q[4] = 1e3 * (st.bed + st.background) / rhoB;
    if (biota && organic) {
      const FoodChainExposure e = CellExposure(m, st.zone, st.fFree * c, q[3], q[4]);
      const size_t k = static_cast<size_t>(z);
      // A zone's kinetics are made from the exposure of its first estuary cell and reused for the
      // zone's other cells.
      if (!kineticsMade[k]) kinetics[k] = FoodChainKineticsOf(fc, e), kineticsMade[k] = true;
      const FoodChainResult f = ComputeFoodChain(fc, kinetics[k], e);
      for (int j = 0; j < 5; ++j) q[5 + j] = 1e3 * f.organisms[j] / kDryWeightFraction;
    }
    q[10] = p.surface[i];
  };
  MapValues v;
  v.cells.resize(p.estuary.size());
  // Estuary segment numbers are 1-based, and cell k of the map is the k-th segment of the area.
  for (size_t k = 0; k < p.estuary.size(); ++k) quantities(p.estuary[k] - 1, v.cells[k], true);
  std::array<double, kMapQuantities> mq;
  quantities(p.marine - 1, mq, false);
  v.marine = {mq[0], mq[1], mq[2], mq[3], mq[4], filteringCapacity};
  return v;
}

void CheckMapValues(const Problem& p, MapValues& values) {
  for (int q = 0; q < kMapQuantities; ++q) {
    double mx = 0;
    for (const auto& c : values.cells) mx = std::max(mx, std::fabs(c[q]));
    for (size_t k = 0; k < values.cells.size(); ++k) {
      double& v = values.cells[k][q];
      if (!std::isfinite(v) || std::fabs(v) > 3.0e38)
        Fail("", Msg::NotFinite, "map quantity " + std::to_string(q) + " of cell " + std::to_string(k), Num(v));
      if (v < 0) {
        // A negative counts as round-off only within 1e-12 of the column's largest magnitude. With
        // a maximum of 5, -1e-13 becomes 0 while -1e-6 stops the run.
        if (v < -1e-12 * mx) Fail("", Msg::Negative, "map quantity " + std::to_string(q), p.estuary[k], Num(v));
        v = 0;
      }
    }
  }
  for (double& v : values.marine) {
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) Fail("", Msg::NotFinite, "a marine value", Num(v));
    // Marine negatives are zeroed whatever their size.
    if (v < 0) v = 0;
  }
}

std::string EncodeMap(const Problem& p, const ModelResult& r) {
  static const char* const kNames[kMapQuantities] = {
      "Salinity",    "Total",          "Dissolved",  "Susp. matter", "Sediment", "Zooplankton",
      "Sec. consumers", "Round fish", "Tellina",    "Benthic fish", "Area"};
  std::string out;
  // The header holds four 40-byte texts, two counts, the 11 names of 20 bytes each and one more
  // word: 160 + 8 + 220 + 4 = 392 bytes. Then come 4 bytes per quantity per cell, and 24 bytes for
  // six marine floats.
  out.reserve(392 + r.cells.size() * kMapQuantities * 4 + 24);
  Fixed(out, p.titles[0], 40);
  Fixed(out, "Steady state", 40);
  Fixed(out, std::string("Tulmo engine ") + kEngineVersion, 40);
  Fixed(out, p.titles[3], 40);
  I32(out, kMapQuantities);
  I32(out, static_cast<int32_t>(r.cells.size()));
  for (const char* n : kNames) Fixed(out, n, 20);
  I32(out, 0);
  for (const auto& cell : r.cells)
    for (double v : cell) F32(out, v);
  for (double v : r.marine) F32(out, v);
  return out;
}

}  // namespace engine
