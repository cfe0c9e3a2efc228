// The diet is fixed (the detail set's diet fractions do not reach the engine) and triangular:
// phyto -> zoo -> secondary consumers -> round fish; Tellina -> dab; no system to solve.
#include "engine/FoodChain.h"

#include <algorithm>
#include <cmath>

#include "engine/Coefficients.h"

namespace engine {

FoodChainSpecies MakeSpecies(double weightKg, double biotransformation, bool filterFeeder, bool fish) {
  using namespace coef;
  FoodChainSpecies s{weightKg, biotransformation, filterFeeder, fish};
  s.ventilationFactor = kVentilation * std::pow(weightKg, kVentilationExponent);
  s.feedingFactor = kFeeding * std::pow(weightKg, kFeedingExponent);
  s.growthFactor = kGrowth * std::pow(weightKg, kGrowthExponent);
  return s;
}

FoodChainParams MakeFoodChainParams(double logkow, double alfa, double lip, double betaprey,
                                    double betadet, const std::array<double, 5>& biotr,
                                    const std::array<double, 5>& w) {
  FoodChainParams p;
  p.kow = std::pow(10.0, logkow);
  p.gillEfficiency = alfa;
  p.lipid = lip;
  p.betaPrey = betaprey;
  p.betaDetritus = betadet;
  // zooplankton ug, secondary consumers mg, round fish g, Tellina mg, dab g
  const double toKg[5] = {1e-9, 1e-6, 1e-3, 1e-6, 1e-3};
  const bool filter[5] = {true, false, false, true, false};
  const bool fish[5] = {false, false, true, false, true};
  for (int i = 0; i < 5; ++i) p.species[i] = MakeSpecies(w[i] * toKg[i], biotr[i], filter[i], fish[i]);
  return p;
}

FoodChainParams FoodChainOf(const ModelConstants& m) {
  return MakeFoodChainParams(m.logkow, m.alfa, m.lip, m.betaprey, m.betadet, m.biotr, m.weight);
}

FoodChainExposure CellExposure(const ModelConstants& m, int zone, double freelyDissolved, double suspended,
                               double sediment) {
  const int z = zone - 1;
  FoodChainExposure ex;
  ex.freelyDissolved = freelyDissolved;
  ex.suspended = suspended;
  ex.sediment = sediment;
  ex.temperature = m.Temp;
  ex.oxygen = m.O2[std::min(z, 2)];
  ex.suspendedSolids = m.SS[z] * 1e-6;  // mg/l -> kg/l
  ex.suspendedCarbon = m.POC[z] / m.SS[z];
  ex.sedimentCarbon = m.FRCSED[z];
  return ex;
}

AnimalRates AnimalKinetics(const FoodChainParams& p, const FoodChainSpecies& s, const FoodChainExposure& e,
                           const DietItem* diet, int ndiet) {
  using namespace coef;
  AnimalRates r;
  const double W = s.weightKg;
  const double kow = p.kow;
  const double gv = s.ventilationFactor / e.oxygen;  // l/d
  r.k1 = p.gillEfficiency * gv / W;
  const double vw = 1.0 - p.lipid - kNonLipidFraction;
  const double kbw = p.lipid * kow + kNonLipidSorption * kNonLipidFraction * kow + vw;
  r.k2 = r.k1 / kbw;
  const double gd = s.filterFeeder
                        ? gv * e.suspendedSolids * kScavengingEfficiency
                        : s.feedingFactor * std::exp(kFeedingTemperature * e.temperature);

  // What the gut does not absorb leaves as faeces, and the faeces' lipid, organic matter and water
  // hold the compound against the organism: with a diet rich in lipid that is well absorbed the
  // faeces carry little, which is what lets the compound biomagnify.
  const double eL = s.fish ? kLipidAbsorptionFish : kLipidAbsorptionInvertebrate;
  const double eN = s.fish ? kOrganicAbsorptionFish : kOrganicAbsorptionInvertebrate;
  const double eW = kWaterAbsorption;
  double meanE = 0, lipidD = 0, nonLipidD = 0, carbonD = 0, waterD = 0;
  for (int i = 0; i < ndiet; ++i) {
    const DietItem& f = diet[i];
    meanE += f.fraction * f.assimilation;
    lipidD += f.fraction * f.composition.lipid;
    nonLipidD += f.fraction * f.composition.nonLipid;
    carbonD += f.fraction * f.composition.carbon;
    waterD += f.fraction * f.composition.water;
  }
  const double gutL = (1 - eL) * lipidD, gutN = (1 - eN) * nonLipidD, gutC = (1 - eN) * carbonD,
               gutW = (1 - eW) * waterD;
  r.egestedFraction = gutL + gutN + gutC + gutW;
  // G_F * K_GB per unit of G_D: the egested fraction times the gut's capacity, without dividing
  // by a fraction that a diet of bare mineral matter could leave at 0.
  const double gutCapacity =
      (gutL * kow + kNonLipidSorption * gutN * kow + kOrganicCarbonSorption * gutC * kow + gutW) / kbw;
  r.gutPartition = r.egestedFraction > 0 ? gutCapacity / r.egestedFraction : 0.0;
  r.dietRate = gd / W;
  r.kD = r.dietRate * meanE;
  r.kE = r.dietRate * meanE * gutCapacity;
  r.kG = p.growthOverride >= 0 ? p.growthOverride : s.growthFactor;
  return r;
}

void AnimalSteadyState(AnimalRates& r, const FoodChainSpecies& s, double freelyDissolved, const DietItem* diet,
                       int ndiet) {
  double uptake = 0;
  for (int i = 0; i < ndiet; ++i) uptake += diet[i].fraction * diet[i].assimilation * diet[i].concentration;
  r.dietaryUptake = r.dietRate * uptake;
  // Biotransformation k_M = b/(1 - b) * (k2 + kE + kG) removes the share b of the burden; written
  // as the factor (1 - b) it also holds for b = 1.
  const double total = r.k2 + r.kE + r.kG;
  r.concentration =
      total > 0 ? (1.0 - s.biotransformation) * (r.k1 * freelyDissolved + r.dietaryUptake) / total : 0.0;
}

AnimalRates AnimalUptake(const FoodChainParams& p, const FoodChainSpecies& s, const FoodChainExposure& e,
                         const DietItem* diet, int ndiet) {
  AnimalRates r = AnimalKinetics(p, s, e, diet, ndiet);
  AnimalSteadyState(r, s, e.freelyDissolved, diet, ndiet);
  return r;
}

namespace {

// The diets of the fixed food web, with the prey concentrations given (0 where only the make-up
// matters).
struct Diets {
  DietItem zoo[2], sec[1], rnd[1], tel[2], dab[2];
  Diets(const FoodChainParams& p, const FoodChainExposure& e, double phyto, const std::array<double, 5>& animals) {
    using namespace coef;
    const FoodComposition phytoMakeUp{kPhytoLipid, 0, kPhytoCarbon, kPhytoWater};
    const FoodComposition animal{p.lipid, kNonLipidFraction, 0, 1.0 - p.lipid - kNonLipidFraction};
    // Detritus and sediment are taken per kg dry weight: organic carbon and mineral matter only.
    const FoodComposition detritus{0, 0, e.suspendedCarbon, 0};
    const FoodComposition sediment{0, 0, e.sedimentCarbon, 0};
    const double bp = p.betaPrey, bd = p.betaDetritus;
    zoo[0] = {0.5, bp, phyto, phytoMakeUp};
    zoo[1] = {0.5, bd, e.suspended, detritus};
    sec[0] = {1.0, bp, animals[0], animal};
    rnd[0] = {1.0, bp, animals[1], animal};
    tel[0] = {0.5, bp, phyto, phytoMakeUp};
    tel[1] = {0.5, bd, e.sediment, sediment};
    dab[0] = {0.5, bp, animals[1], animal};
    dab[1] = {0.5, bp, animals[3], animal};
  }
};

}  // namespace

FoodChainKinetics FoodChainKineticsOf(const FoodChainParams& p, const FoodChainExposure& e) {
  using namespace coef;
  FoodChainKinetics k;
  k.phytoUptake = 1.0 / (kPhytoA + kPhytoB / p.kow);
  const double kpw = kPhytoLipid * p.kow + kOrganicCarbonSorption * kPhytoCarbon * p.kow + kPhytoWater;
  k.phytoLoss = k.phytoUptake / kpw + kPhytoGrowth;
  const Diets d(p, e, 0, {});
  k.animals[0] = AnimalKinetics(p, p.species[0], e, d.zoo, 2);
  k.animals[1] = AnimalKinetics(p, p.species[1], e, d.sec, 1);
  k.animals[2] = AnimalKinetics(p, p.species[2], e, d.rnd, 1);
  k.animals[3] = AnimalKinetics(p, p.species[3], e, d.tel, 2);
  k.animals[4] = AnimalKinetics(p, p.species[4], e, d.dab, 2);
  return k;
}

FoodChainResult ComputeFoodChain(const FoodChainParams& p, const FoodChainKinetics& k, const FoodChainExposure& e) {
  FoodChainResult r;
  r.phytoplankton = k.phytoUptake * e.freelyDissolved / k.phytoLoss;
  // Each consumer after its food: the diets are made again as the prey concentrations come in.
  auto animal = [&](int i, auto member) {
    const Diets d(p, e, r.phytoplankton, r.organisms);
    AnimalRates a = k.animals[i];
    const auto& diet = d.*member;
    AnimalSteadyState(a, p.species[i], e.freelyDissolved, diet, static_cast<int>(std::size(diet)));
    r.organisms[i] = a.concentration;
  };
  animal(0, &Diets::zoo);
  animal(1, &Diets::sec);
  animal(2, &Diets::rnd);
  animal(3, &Diets::tel);
  animal(4, &Diets::dab);
  return r;
}

FoodChainResult ComputeFoodChain(const FoodChainParams& p, const FoodChainExposure& e) {
  return ComputeFoodChain(p, FoodChainKineticsOf(p, e), e);
}

}  // namespace engine
