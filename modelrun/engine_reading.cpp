// The engine's reading rules that the program repeats, kept to what the engine's listing says it
// did (its warning "alfa = ... is read as the gill uptake efficiency 0.6").
#include "modelrun/engine_reading.h"

#include <cmath>

#include "runtime/Format.h"
#include "runtime/Variant.h"

namespace modTulmo {

double EngineAlfa(double recorded, int16_t istype) {
  constexpr double kOlderEstimate = 3.9811, kTolerance = 5e-4, kMeant = 0.6;
  if (istype != 2) return recorded;
  // The engine reads the number as pirsel.inp carries it, with four decimals.
  double written = recorded;
  if (!vb::ParseNumber(vb::Format(recorded, "0.0000"), written)) return recorded;
  return std::fabs(written - kOlderEstimate) <= kTolerance ? kMeant : recorded;
}

}  // namespace modTulmo
