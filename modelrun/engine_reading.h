// How the engine reads a record's value otherwise than the record holds it, for what the program
// prints beside the engine's results.
#pragma once
#include <cstdint>

namespace modTulmo {

// The gill uptake efficiency as the engine takes it from a compound record (Cmpistype 1 metal,
// 2 organic): for an organic compound the older estimate 10^0.6, 3.9811 as the input file writes
// it, stands for the efficiency 0.6. Any other value is taken as it is.
double EngineAlfa(double recorded, int16_t istype);

}  // namespace modTulmo
