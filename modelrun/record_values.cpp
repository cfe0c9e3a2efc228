// The values of the current records that the engine input takes, each under the caption its editor
// gives it, with what the engine can compute with. A value the record does not hold (a Null, read
// back as its column's marker) is never written; nor is one that would break a root of the input or
// that the engine would refuse in the words of its own constants. A value is judged as the input
// writes it, through its picture, since that is the number the engine reads.
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "modelrun/engine_reading.h"
#include "modelrun/internal.h"
#include "modelrun/modTulmo.h"
#include "runtime/Variant.h"

namespace modTulmo {
namespace {

enum class Of { Compound, Emission, Estuary, Detail };
// The compound type the engine takes the value for; it checks no other.
enum class Need { Both, Metal, Organic };
// What the engine computes with.
enum class Rule { Any, Positive, NonNegative, Fraction, Efficiency, Temperature, LogCoefficient, Type };
// How a Null reads back: -99999 for a double column, -1 for the type, 0 (a value like any other)
// for a single-precision column.
enum class Column { Double, Single, Type };

struct Field {
  Of of;
  const char* caption;
  const char* unit;     // empty where the editor shows none
  Need need;
  Rule rule;
  const char* picture;  // as the input writes it; nullptr: it enters a computation as stored
  Column column;
  double (*stored)();
};

// How a member reads a Null follows from its type: a hand-written column could check a
// single-precision one for a marker it never holds.
template <class T>
constexpr Column ColumnOf() {
  if constexpr (std::is_same_v<T, float>) return Column::Single;
  else if constexpr (std::is_same_v<T, int16_t>) return Column::Type;
  else {
    static_assert(std::is_same_v<T, double>);
    return Column::Double;
  }
}

// The field's column and its reading.
#define TULMO_FIELD(record, field) \
  ColumnOf<decltype(record.field)>(), [] { return static_cast<double>(record.field); }
#define COMPOUND(field) TULMO_FIELD(CurrentCompound, field)
#define EMISSION(field) TULMO_FIELD(CurrentEmission, field)
#define ESTUARY(field) TULMO_FIELD(CurrentEstuary, field)
#define DETAIL(field) TULMO_FIELD(CurrentAdvancedDetail, field)

constexpr const char* kRate = "1/d";

// In each record the order of its editor.
const Field kFields[] = {
    {Of::Compound, "Type", "", Need::Both, Rule::Type, "0", COMPOUND(Cmpistype)},
    // Its root divides the mass-transfer coefficients of every compound.
    {Of::Compound, "Molecular mass", "g/mol", Need::Both, Rule::Positive, nullptr, COMPOUND(Cmpmolmass)},
    {Of::Compound, "log(Kow)", "", Need::Organic, Rule::LogCoefficient, "0.00E+00", COMPOUND(Cmpkow)},
    {Of::Compound, "Kd", "l/g", Need::Metal, Rule::NonNegative, "0.00##E-#0", COMPOUND(Cmpkd)},
    {Of::Compound, "Henry Coefficient", "Pa.m3/mol", Need::Organic, Rule::NonNegative, "0.00##E-#0", COMPOUND(cmphe)},
    {Of::Compound, "log(Koc)", "", Need::Organic, Rule::LogCoefficient, "0.00##E-#0", COMPOUND(Cmpkoc)},
    // The rates enter two sums, judged below.
    {Of::Compound, "Biodegradation (water)", kRate, Need::Organic, Rule::Any, nullptr, COMPOUND(Cmpdegrbiowater)},
    {Of::Compound, "Hydrolysis (water)", kRate, Need::Organic, Rule::Any, nullptr, COMPOUND(Cmpdegrhydwater)},
    {Of::Compound, "Photolysis (water)", kRate, Need::Organic, Rule::Any, nullptr, COMPOUND(Cmpdegrphowater)},
    {Of::Compound, "Biodegradation (sediment)", kRate, Need::Organic, Rule::Any, nullptr, COMPOUND(Cmpdegrbiosed)},
    {Of::Compound, "Hydrolysis (sediment)", kRate, Need::Organic, Rule::Any, nullptr, COMPOUND(Cmpdegrhydsed)},
    {Of::Compound, "Photolysis (sediment)", kRate, Need::Organic, Rule::Any, nullptr, COMPOUND(Cmpdegrphosed)},
    {Of::Compound, "Zooplankton (biotransformation correction factor)", "", Need::Organic, Rule::Fraction, "0.000",
     COMPOUND(BioTransZoo)},
    {Of::Compound, "Secondary consumer (biotransformation correction factor)", "", Need::Organic, Rule::Fraction, "0.000",
     COMPOUND(BioTransSecProd)},
    {Of::Compound, "Round fish (biotransformation correction factor)", "", Need::Organic, Rule::Fraction, "0.000",
     COMPOUND(BioTransRound)},
    {Of::Compound, "Telline (biotransformation correction factor)", "", Need::Organic, Rule::Fraction, "0.000",
     COMPOUND(BioTransOrg1Tel)},
    {Of::Compound, "Bentic fish (biotransformation correction factor)", "", Need::Organic, Rule::Fraction, "0.000",
     COMPOUND(BioTransOrg2Dab)},
    {Of::Compound, "Alpha Water", "", Need::Organic, Rule::Efficiency, "0.0000", COMPOUND(Alphawater)},
    {Of::Compound, "Beta Prey", "", Need::Organic, Rule::Fraction, "0.00", COMPOUND(Betaprey)},
    {Of::Compound, "Beta Detritus", "", Need::Organic, Rule::Fraction, "0.00", COMPOUND(Betadet)},

    {Of::Emission, "Load at location 4", "kg/y", Need::Both, Rule::NonNegative, "0.00##E-#0", EMISSION(Load1)},
    {Of::Emission, "Load at location 3", "kg/y", Need::Both, Rule::NonNegative, "0.00##E-#0", EMISSION(Load2)},
    {Of::Emission, "Load at location 2", "kg/y", Need::Both, Rule::NonNegative, "0.00##E-#0", EMISSION(Load3)},
    {Of::Emission, "Load at location 1", "kg/y", Need::Both, Rule::NonNegative, "0.00##E-#0", EMISSION(Load4)},
    {Of::Emission, "Atmospheric load", "g/km2/y", Need::Both, Rule::NonNegative, "0.00##E+00", EMISSION(Loadatmos)},
    {Of::Emission, "Direct marine emission", "kg/y", Need::Both, Rule::NonNegative, "0.00##E-#0", EMISSION(Load5)},
    {Of::Emission, "Concentration in river", "ug/l", Need::Both, Rule::NonNegative, "0.00##E-#0",
     EMISSION(EmRiverConc)},
    {Of::Emission, "Concentration in sea", "ug/l", Need::Both, Rule::NonNegative, "0.00##E-#0", EMISSION(EmSeaConc)},
    {Of::Emission, "Concentration in sed.", "ug/g", Need::Both, Rule::NonNegative, "0.000E+00", EMISSION(SedBack)},

    // The marine box's current and size make its flow, volume and surface in the grid files.
    {Of::Estuary, "Marine longshore current", "m/s", Need::Both, Rule::Any, nullptr, ESTUARY(EnvMarineCurrent)},
    {Of::Estuary, "Temperature", "degrees C", Need::Organic, Rule::Temperature, "0.00", ESTUARY(Tempavg)},
    {Of::Estuary, "Salinity at mouth", "psu", Need::Both, Rule::NonNegative, "#0.0", ESTUARY(Salinitysea)},
    {Of::Estuary, "Sedimentation velocity (net)", "m/d", Need::Both, Rule::NonNegative, "0.00#",
     ESTUARY(Sedimentationvelocityavg)},
    {Of::Estuary, "Suspended Solids (Fresh <8 psu)", "mg/l", Need::Both, Rule::Positive, "0.00", ESTUARY(Silt1)},
    {Of::Estuary, "Suspended Solids (Intermediate 8-20 psu)", "mg/l", Need::Both, Rule::Positive, "0.00",
     ESTUARY(Silt2)},
    {Of::Estuary, "Suspended Solids (Saline >20 psu)", "mg/l", Need::Both, Rule::Positive, "0.00", ESTUARY(Silt3)},
    {Of::Estuary, "Suspended Solids (Marine box)", "mg/l", Need::Both, Rule::Positive, "0.00", ESTUARY(Silt4)},
    {Of::Estuary, "POC (Fresh <8 psu)", "mg OC/l", Need::Organic, Rule::NonNegative, "0.00", ESTUARY(Poc1)},
    {Of::Estuary, "POC (Intermediate 8-20 psu)", "mg OC/l", Need::Organic, Rule::NonNegative, "0.00", ESTUARY(Poc2)},
    {Of::Estuary, "POC (Saline >20 psu)", "mg OC/l", Need::Organic, Rule::NonNegative, "0.00", ESTUARY(Poc3)},
    {Of::Estuary, "POC (Marine box)", "mg OC/l", Need::Organic, Rule::NonNegative, "0.00", ESTUARY(POC4)},
    {Of::Estuary, "DOC (Fresh <8 psu)", "mg OC/l", Need::Organic, Rule::NonNegative, "0.00", ESTUARY(Doc1)},
    {Of::Estuary, "DOC (Intermediate 8-20 psu)", "mg OC/l", Need::Organic, Rule::NonNegative, "0.00", ESTUARY(Doc2)},
    {Of::Estuary, "DOC (Saline >20 psu)", "mg OC/l", Need::Organic, Rule::NonNegative, "0.00", ESTUARY(Doc3)},
    {Of::Estuary, "DOC (Marine box)", "mg OC/l", Need::Organic, Rule::NonNegative, "0.00", ESTUARY(DOC4)},
    {Of::Estuary, "Fraction OC in sediment (Fresh <8 psu)", "", Need::Organic, Rule::Fraction, "0.00",
     ESTUARY(focsed1)},
    {Of::Estuary, "Fraction OC in sediment (Intermediate 8-20 psu)", "", Need::Organic, Rule::Fraction, "0.00",
     ESTUARY(FOCSed2)},
    {Of::Estuary, "Fraction OC in sediment (Saline >20 psu)", "", Need::Organic, Rule::Fraction, "0.00",
     ESTUARY(FOCSed3)},
    {Of::Estuary, "Fraction OC in sediment (Marine box)", "", Need::Organic, Rule::Fraction, "0.00", ESTUARY(FOCSed4)},
    {Of::Estuary, "Mixed sediment layer thickness (Fresh <8 psu)", "m", Need::Both, Rule::Positive, "0.00",
     ESTUARY(ThickLayer1)},
    {Of::Estuary, "Mixed sediment layer thickness (Intermediate 8-20 psu)", "m", Need::Both, Rule::Positive, "0.00",
     ESTUARY(ThickLayer2)},
    {Of::Estuary, "Mixed sediment layer thickness (Saline >20 psu)", "m", Need::Both, Rule::Positive, "0.00",
     ESTUARY(ThickLayer3)},
    {Of::Estuary, "Mixed sediment layer thickness (Marine box)", "m", Need::Both, Rule::Positive, "0.00",
     ESTUARY(ThickLayer4)},
    {Of::Estuary, "Dissolved O2 (Fresh <8 psu)", "mg/l", Need::Organic, Rule::Positive, "0.000", ESTUARY(dissolvedo21)},
    {Of::Estuary, "Dissolved O2 (Intermediate 8-20 psu)", "mg/l", Need::Organic, Rule::Positive, "0.000",
     ESTUARY(dissolvedo22)},
    {Of::Estuary, "Dissolved O2 (Saline >20 psu)", "mg/l", Need::Organic, Rule::Positive, "0.000",
     ESTUARY(dissolvedo23)},
    // Not shown by the estuary editor, which keeps what the record holds.
    {Of::Estuary, "Marine box length", "m", Need::Both, Rule::Positive, nullptr, ESTUARY(EnvMarineLength)},
    {Of::Estuary, "Marine box width", "m", Need::Both, Rule::Positive, nullptr, ESTUARY(EnvMarineWidth)},
    {Of::Estuary, "Marine box depth", "m", Need::Both, Rule::Positive, nullptr, ESTUARY(EnvMarineDepth)},

    {Of::Detail, "Weight org2dab", "", Need::Organic, Rule::Positive, "0.0000", DETAIL(Weight_org2dab)},
    {Of::Detail, "Weight org1tel", "", Need::Organic, Rule::Positive, "0.0000", DETAIL(Weight_org1tel)},
    {Of::Detail, "Weight roundfish", "", Need::Organic, Rule::Positive, "0.0000", DETAIL(Weight_roundfish)},
    {Of::Detail, "Weight_secprod", "", Need::Organic, Rule::Positive, "0.0000", DETAIL(Weight_secprod)},
    {Of::Detail, "Weight zoopl", "", Need::Organic, Rule::Positive, "0.0000", DETAIL(Weight_zoopl)},
};
#undef COMPOUND
#undef EMISSION
#undef ESTUARY
#undef DETAIL
#undef TULMO_FIELD

// Empty when the engine computes with the value, else what it must be.
std::string Broken(Rule rule, double v) {
  switch (rule) {
    case Rule::Any: return {};
    case Rule::Positive: return v > 0 ? "" : "must be above 0";
    case Rule::NonNegative: return v >= 0 ? "" : "must not be negative";
    case Rule::Fraction: return v >= 0 && v <= 1 ? "" : "must lie in 0 .. 1";
    // The older estimate 10^0.6 is read as the efficiency 0.6.
    case Rule::Efficiency: return (v >= 0 && v <= 1) || EngineAlfa(v, 2) != v ? "" : "must lie in 0 .. 1";
    case Rule::Temperature: return v >= -5 && v <= 45 ? "" : "must lie in -5 .. 45";
    case Rule::LogCoefficient: return v >= -3 && v <= 12 ? "" : "must lie in -3 .. 12";
    case Rule::Type: return v == 1 || v == 2 ? "" : "must be 1 (metal) or 2 (organic)";
  }
  return {};
}

std::string StoredText(const Field& f, double v) {
  return f.column == Column::Single ? vb::SingleText(static_cast<float>(v)) : vb::DoubleText(v);
}

// The value as the input file writes it.
std::string WrittenText(const Field& f, double v) {
  return f.column == Column::Single ? detail::Num(static_cast<float>(v), f.picture) : detail::Num(v, f.picture);
}

// What one record lacks and holds amiss, as two lists of the editor's words.
struct Findings {
  std::vector<std::string> noValue, broken;
  bool rateWithoutValue = false;
};

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : separator) + p;
  return text;
}

// The compound's degradation rates in water or in sediment enter one sum, which must not be negative.
void CheckRateSum(Findings& found, const char* where, double hydrolysis, double biodegradation, double photolysis) {
  for (double v : {hydrolysis, biodegradation, photolysis})
    if (v == kNoValue || !std::isfinite(v)) return;
  const double sum = hydrolysis + biodegradation + photolysis;
  double written = sum;
  vb::ParseNumber(detail::Num(sum, "0.00##E-#0"), written);
  if (written < 0)
    found.broken.push_back(std::string("Biodegradation, Hydrolysis and Photolysis (") + where + ") add up to " +
                           vb::DoubleText(sum) + " " + kRate + ", which must not be negative");
}

}  // namespace

std::string EngineInputRefusal() {
  const int16_t type = CurrentCompound.Cmpistype;
  Findings found[4];
  for (const Field& f : kFields) {
    if ((f.need == Need::Metal && type != 1) || (f.need == Need::Organic && type != 2)) continue;
    Findings& in = found[static_cast<int>(f.of)];
    const double v = f.stored();
    if ((f.column == Column::Double && v == kNoValue) || (f.column == Column::Type && v == -1)) {
      in.noValue.push_back(f.caption);
      // The compound's rates are the values it may lack without a rule on each one.
      in.rateWithoutValue = in.rateWithoutValue || (f.of == Of::Compound && f.rule == Rule::Any);
      continue;
    }
    if (!std::isfinite(v)) {
      in.broken.push_back(std::string(f.caption) + " is not a finite number");
      continue;
    }
    const std::string said = std::string(f.caption) + " " + StoredText(f, v) + (*f.unit ? " " : "") + f.unit;
    if (!f.picture) {
      if (const std::string why = Broken(f.rule, v); !why.empty()) in.broken.push_back(said + " " + why);
      continue;
    }
    // The engine reads the value as the file writes it, through its picture.
    const std::string written = WrittenText(f, v);
    double read = v;
    vb::ParseNumber(written, read);
    const std::string why = Broken(f.rule, read);
    if (why.empty()) continue;
    if (Broken(f.rule, v).empty())
      in.broken.push_back(said + ", which the calculation takes as " + written + ", " + why);
    else
      in.broken.push_back(said + " " + why);
  }
  if (type == 2) {
    const CompoundRecord& c = CurrentCompound;
    Findings& compound = found[static_cast<int>(Of::Compound)];
    CheckRateSum(compound, "water", c.Cmpdegrhydwater, c.Cmpdegrbiowater, c.Cmpdegrphowater);
    CheckRateSum(compound, "sediment", c.Cmpdegrhydsed, c.Cmpdegrbiosed, c.Cmpdegrphosed);
  }

  const std::string records[4] = {"The compound '" + CurrentCompound.Cmpdescr + "'",
                                  "The emission '" + CurrentEmission.Description + "'",
                                  "The estuary '" + CurrentEstuary.Description + "'", "The food-chain detail set 1"};
  std::vector<std::string> lines;
  bool rates = false;
  // A caption that ends in a point ("Concentration in sed.") ends the sentence too.
  const auto sentence = [](std::string text) { return text.back() == '.' ? text : text + "."; };
  for (int i = 0; i < 4; ++i) {
    if (!found[i].noValue.empty())
      lines.push_back(sentence(records[i] + " has no value for: " + Joined(found[i].noValue, ", ")));
    if (!found[i].broken.empty()) lines.push_back(sentence(records[i] + ": " + Joined(found[i].broken, "; ")));
    rates = rates || found[i].rateWithoutValue;
  }
  if (lines.empty()) return {};
  return Joined(lines, "\r\n") + "\r\nGive each one a value the calculation can take in the record's editor" +
         (rates ? " (a rate of 0 where the process does not occur)" : "") +
         " and calculate again.";
}

}  // namespace modTulmo
