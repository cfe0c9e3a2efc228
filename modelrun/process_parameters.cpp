// Block 7 of the engine input: the 61 process constants of the compound, the estuary, the emission
// and the food chain, three parameters with defaults, no functions. Four constants are computed
// here, from values EngineInputRefusal has let through.
#include <string>
#include <utility>

#include "modelrun/internal.h"
#include "modelrun/modTulmo.h"
#include "runtime/Math.h"
#include "runtime/VbError.h"

namespace modTulmo::detail {
namespace {

// Writes each literal as its own line, in the order given; nothing is added between lines.
void WriteLines(vb::TextWriter& out, std::initializer_list<const char*> lines) {
  for (const char* line : lines) out.WriteLine(line);
}

// A value line: ten blanks (nine for Atmos), the value and its comment.
void Value(vb::TextWriter& out, const std::string& value, const char* comment, int indent = 10) {
  // The comment strings carry their own leading blanks, so the value and comment columns line up
  // only as long as each value keeps the width its picture gives it.
  out.WriteLine(std::string(indent, ' ') + value + comment);
}

// The compound's degradation rates in water and in sediment, each the sum of its three processes
// in the order the input writes them: hydrolysis, biodegradation, photolysis. An organic compound
// without one of them is refused before the file is written (EngineInputRefusal); a metal's rates
// do not apply (the compound editor stores 0 for them whatever its fields hold), so one without a
// value counts as no degradation.
std::pair<double, double> DegradationRates(const CompoundRecord& c) {
  // Adds only the rates the record holds. For example, hydrolysis 0.01, biodegradation kNoValue
  // and photolysis 0.002 give 0.012. If all three are kNoValue, the sum is 0.
  const auto sum = [](std::initializer_list<double> rates) {
    double total = 0;
    // A kNoValue marker is skipped rather than added, so it can never turn the sum negative or
    // huge.
    for (double rate : rates)
      if (rate != kNoValue) total = vb::Checked(total + rate);
    return total;
  };
  // The first sum (water) becomes RWM and the second (sediment) becomes RSM in the structured
  // binding below.
  return {sum({c.Cmpdegrhydwater, c.Cmpdegrbiowater, c.Cmpdegrphowater}),
          sum({c.Cmpdegrhydsed, c.Cmpdegrbiosed, c.Cmpdegrphosed})};
}

}  // namespace

// Writes the whole seventh block of the engine input in one pass, from the four current records.
// The header lines, the 61 values, the parameters, and the functions with their closing delimiter
// must come in exactly this order.
void WriteProcessParameters(vb::TextWriter& out) {
  // References bind to the current records, so the block shows their contents at the time of this
  // call.
  const CompoundRecord& c = CurrentCompound;
  const EmissionRecord& em = CurrentEmission;
  const EstuaryRecord& e = CurrentEstuary;
  const AdvancedDetailRecord& d = CurrentAdvancedDetail;
  // Both sums are computed before anything is written, because they are used far down, after the
  // mass transfer coefficients.
  const auto [RWM, RSM] = DegradationRates(c);

  // The 61 names below run in the same order as the 61 value lines written after them. The four
  // repeat counts add up to 61 too: 5, 5, 24 and 27. The second group of five scales constants 6
  // to 10 (Kl, Kg, RWM, RSM and Vsed), which are the ones given per day. If a constant is added,
  // removed or moved, the count, the name list, the scale groups and the value lines must all
  // change together.
  WriteLines(out, {
      "; seventh block of model input (process parameters)",
      ";",
      "; constants",
      "      61                   ; nr of  constants",
      "         'Istype'          ; 1 = HM,2 = OMP",
      "         'Kd    '          ; partition coefficient                     (l/g)",
      "         'KPOC'            ; Partition coefficient                (10 logl/kgOC)",
      "         'XDOC'            ; Xdoc-relative to POC                     (-)",
      "         'He  '            ; Henry constant                          (Pa/m^3mol)",
      "         'Kl  '            ; Mass transfer coefficient in liquid phase (m/d)",
      "         'Kg  '            ; Mass transfer coefficient in gas phase    (m/d)",
      "         'RWM '            ; Degradation rate in water                 (1/d)",
      "         'RSM '            ; Degradation rate in sediment              (1/d)",
      "         'Vsed'            ; sedimentation velocity                    (m/d)",
      "         'Temp'            ; Water temperature                         (C)",
      "         'Atmos'           ; Atmospheric deposition                    (g/km2/yr)",
      "         'SS-1  '          ; suspended solids zone 1                   (mg/l)",
      "         'SS-2  '          ; suspended solids zone 2                   (mg/l)",
      "         'SS-3  '          ; suspended solids zone 3                   (mg/l)",
      "         'SS-4  '          ; suspended solids zone 4 -marine           (mg/l)",
      "         'POC-1 '          ; particulate organic carbon  z1          (mgOC/l)",
      "         'POC-2 '          ; particulate organic carbon  z2          (mgOC/l)",
      "         'POC-3 '          ; particulate organic carbon  z3          (mgOC/l)",
      "         'POC-4 '          ; particulate organic carbon  marine      (mgOC/l)",
      "         'DOC-1 '          ; dissolved organic carbon                (mg/l)",
      "         'DOC-2 '          ; dissolved organic carbon                (mg/l)",
      "         'DOC-3 '          ; dissolved organic carbon                (mg/l)",
      "         'DOC-4 '          ; dissolved organic carbon 4 marine       (mg/l)",
      "         'MLAAG-1'         ; tickness mixing layer                   (m)",
      "         'MLAAG-2'         ; tickness mixing layer                   (m)",
      "         'MLAAG-3'         ; tickness mixing layer                   (m)",
      "         'MLAAG-4'         ; tickness mixing layer                   (m)",
      "         'FRCSED-1'        ; fraction OC in sediment                 (-)",
      "         'FRCSED-2'        ; fraction OC in sediment                 (-)",
      "         'FRCSED-3'        ; fraction OC in sediment                 (-)",
      "         'FRCSED-4'        ; fraction OC in sediment                 (-)",
      "         'DENSED'          ; density sediment                        (kg/m3)",
      "         'CBACK'           ; historic backgound conc                (ug/g)",
      ";",
      "; biota",
      "          'O2-1'         ; o2               zone 1                 (mg/l)",
      "          'O2-2'         ; o2               zone 2                 (mg/l)",
      "          'O2-3'         ; o2               zone 3                 (mg/l)",
      "          'chl-1'        ; chl              zone 1                 (ugchl/l)",
      "          'chl-2'        ; chl              zone 2                 (ugchl/l)",
      "          'chl-3'        ; chl              zone 3                 (ugchl/l)",
      "          'phy-1'        ; phy              zone 1                 (mgc/l)",
      "          'phy-2'        ; phy              zone 2                 (mgc/l)",
      "          'phy-3'        ; phy              zone 3                 (mgc/l)",
      "          'zoo-1'        ; zoo              zone 1                 (mgOC/l)",
      "          'zoo-2'        ; zoo              zone 2                 (mgOC/l)",
      "          'zoo-3'        ; zoo              zone 3                 (mgOC/l)",
      "          'logkow'         ; kogkow                                  (      )",
      "          'alfa'           ; alfa                                    (      )",
      "          'lip'            ; lip                                     (      )",
      "          'betaprey'       ; betaprey                                (      )",
      "          'betadet'        ; betadet                                 (      )",
      "          'biotr_zoo'      ; biotrans_zoo                            (      )",
      "          'biotr_sec'      ; biotrans_secprod                        (      )",
      "          'biotr_rnd'      ; biotrans_round                          (      )",
      "          'biotr_org1'     ; biotrans_org1                           (      )",
      "          'biotr_org2'     ; biotrans_org2                           (      )",
      "          'w_zoo'          ; weight_zoo                               (      )",
      "          'w_sec'          ; weight_secprod                           (      )",
      "          'w_rnd'          ; weight_round                             (      )",
      "          'w_org1t'        ; weight_org1tel                           (      )",
      "          'w_orgd'         ; weight_org1dab                           (      )",
      ";",
      "         5*1.0",
      "         5*1.16e-5       ; scale factor 1/day --> 1/s",
      "        24*1.0           ;",
      "        27*1.0           ;",
      ";",
  });

  // Cmpistype is a 16-bit integer, cast to double so it can go through Num with the picture "0".
  // The refusal has already limited it to 1 or 2.
  Value(out, Num(static_cast<double>(c.Cmpistype), "0"),
        "              ; type                                    (-  ) ; .........> Let op !!");
  // The refusal judges Kd only for a metal (type 1), and Koc and He only for an organic (type 2).
  // The line for the other type carries whatever the record holds. Each picture here matches the
  // one the refusal uses, because the refusal judges the number as written.
  Value(out, Num(c.Cmpkd, "0.00##E-#0"), "        ; Kd                                      (l/g)");
  Value(out, Num(c.Cmpkoc, "0.00##E-#0"), "        ; Partition coefficient OC                (10logl/kgOC)");
  // Xdoc does not come from a record; it is always written as the literal 0.16.
  out.WriteLine("          0.16           ; Xdoc-relative to POC                     (-)     ;");
  Value(out, Num(c.cmphe, "0.00##E-#0"), "       ; Henry constant                        (Pa/m^3mol)");

  // Mass transfer coefficients scale with the inverse root of the molar mass.
  {
    // The refusal requires the molar mass to be above 0, so its root is a positive divisor here.
    const double root48 = vb::Sqr(48), rootMolmass = vb::Sqr(c.Cmpmolmass);
    // Kl = √48 · 4.8 / √M. A molar mass of 48 gives exactly 4.8 m/d, and 192 gives 4.8 · √(48/192)
    // = 4.8 · 0.5 = 2.4 m/d.
    const double Kl = vb::Div(vb::Checked(root48 * 4.8), rootMolmass);
    // The picture "0.00##E+00" is not one the refusal checks, since Kl is derived here rather than
    // taken from a record.
    Value(out, Num(Kl, "0.00##E+00"), "     ; Mass transfer coefficient in liquid phase (m/d)  ;");
  }
  {
    // The root of the molar mass is taken again in its own block, just as for Kl.
    const double root18 = vb::Sqr(18), rootMolmass = vb::Sqr(c.Cmpmolmass);
    // Kg = √18 · 720 / √M. A molar mass of 18 gives 720 m/d, and 72 gives 720 · √(18/72) = 720 ·
    // 0.5 = 360 m/d.
    const double Kg = vb::Div(vb::Checked(root18 * 720), rootMolmass);
    Value(out, Num(Kg, "0.00##E+00"), "        ; Mass transfer coefficient in gas phase    (m/d)  ; ");
  }
  // RWM and RSM use the picture "0.00##E-#0". CheckRateSum in the refusal reads the sums through
  // this same picture to decide whether they are negative.
  Value(out, Num(RWM, "0.00##E-#0"), "          ; Degradation rate in water (1/d)");
  Value(out, Num(RSM, "0.00##E-#0"), "            ; Degradation rate in sediment  (1/d)");

  // The sedimentation velocity, temperature and atmospheric load use the pictures the refusal
  // judges them by: "0.00#", "0.00" and "0.00##E+00".
  Value(out, Num(e.Sedimentationvelocityavg, "0.00#"), "            ; sedimentation velocity                    (m/d)");
  Value(out, Num(e.Tempavg, "0.00"), "             ; Water temperature                         (C)");
  // This is the only call that overrides the default indent.
  Value(out, Num(em.Loadatmos, "0.00##E+00"), "             ; Atmospheric deposition                  (g/km2/yr)", 9);

  // The value is held as a finished string, so each Num result lives as long as the initializer
  // list that zoneLines walks.
  struct ValueLine {
    const std::string value;
    const char* comment;
  };
  // Writes each pair with the default indent of ten blanks, in list order. Reordering the list
  // reorders the constants the engine receives.
  auto zoneLines = [&](std::initializer_list<ValueLine> zones) {
    for (const ValueLine& z : zones) Value(out, z.value, z.comment);
  };
  // These twenty lines give suspended solids, then POC, DOC, mixing layer thickness and OC
  // fraction, each for zones 1 to 4. This is the order the name list gives for constants 13 to 32.
  zoneLines({
      {Num(e.Silt1, "0.00"), "             ; suspended solids zone 1                 (mg/l)"},
      {Num(e.Silt2, "0.00"), "             ; suspended solids zone 2                 (mg/l)"},
      {Num(e.Silt3, "0.00"), "             ; suspended solids zone 3                 (mg/l)"},
      {Num(e.Silt4, "0.00"), "             ; suspended solids zone 4                 (mg/l)"},
      {Num(e.Poc1, "0.00"), "             ; POC              zone 1                 (mg/l)"},
      {Num(e.Poc2, "0.00"), "             ; POC              zone 2                 (mg/l)"},
      {Num(e.Poc3, "0.00"), "             ; POC              zone 3                 (mg/l)"},
      {Num(e.POC4, "0.00"), "             ; POC              zone 4                 (mg/l)"},
      {Num(e.Doc1, "0.00"), "             ; DOC              zone 1                 (mg/l)"},
      {Num(e.Doc2, "0.00"), "             ; DOC              zone 2                 (mg/l)"},
      {Num(e.Doc3, "0.00"), "             ; DOC              zone 3                 (mg/l)"},
      {Num(e.DOC4, "0.00"), "             ; DOC              zone 4                 (mg/l)"},
      {Num(e.ThickLayer1, "0.00"), "             ; mixing layer     zone 1                (m)"},
      {Num(e.ThickLayer2, "0.00"), "             ; mixing layer     zone 2                (m)"},
      {Num(e.ThickLayer3, "0.00"), "             ; mixing layer     zone 3                (m)"},
      {Num(e.ThickLayer4, "0.00"), "             ; mixing layer     zone 4                (m)"},
      {Num(e.focsed1, "0.00"), "           ; fraction OC in sediment   zone 1        (-)"},
      {Num(e.FOCSed2, "0.00"), "           ; fraction OC in sediment   zone 2        (-)"},
      {Num(e.FOCSed3, "0.00"), "           ; fraction OC in sediment   zone 3        (-)"},
      {Num(e.FOCSed4, "0.00"), "           ; fraction OC in sediment   zone 4        (-)"},
  });
  // The sediment density is always the literal 1000 and is not read from any record.
  out.WriteLine("          1000           ; density sediment                        (kg/m3)");
  // The background concentration uses "0.000E+00", the same picture the refusal checks for
  // "Concentration in sed.".
  Value(out, Num(em.SedBack, "0.000E+00"), "            ; historic background conc               (ug/g)");
  // This line starts with a semicolon, so it is not a value and does not count toward the 61
  // constants.
  out.WriteLine("; biota");
  // This covers O2, chlorophyll, phytoplankton and zooplankton for zones 1 to 3, then log Kow and
  // alfa: constants 35 to 48. Only three zones are written here, unlike the four-zone lists above.
  zoneLines({
      {Num(e.dissolvedo21, "0.000"), "            ; o2               zone 1                 (mg/l)"},
      {Num(e.dissolvedo22, "0.000"), "            ; o2               zone 2                 (mg/l)"},
      {Num(e.dissolvedo23, "0.000"), "            ; o2               zone 3                 (mg/l)"},
      {Num(e.ChlorophylConc1, "0.000"), "           ; chl              zone 1                 (ugchl/l)"},
      {Num(e.ChlorophylConc2, "0.000"), "           ; chl              zone 2                 (ugchl/l)"},
      {Num(e.ChlorophylConc3, "0.000"), "           ; chl              zone 3                 (ugchl/l)"},
      {Num(e.PhytoBiomass1, "0.0000"), "           ; phy              zone 1                 (mg/l)"},
      {Num(e.PhytoBiomass2, "0.0000"), "           ; phy              zone 2                 (mg/l)"},
      {Num(e.PhytoBiomass3, "0.0000"), "           ; phy              zone 3                 (mg/l)"},
      {Num(e.ZooBiomass1, "0.0000"), "           ; zoo              zone 1                 (mg/l)"},
      {Num(e.ZooBiomass2, "0.0000"), "           ; zoo              zone 2                 (mg/l)"},
      {Num(e.ZooBiomass3, "0.0000"), "           ; zoo              zone 3                 (mg/l)"},
      {Num(c.Cmpkow, "0.00E+00"), "           ; logkow                                  (    )  "},
      {Num(c.Alphawater, "0.0000"), "          ; alfa                                    (  )    "},
  });
  // The lipid content is the literal 0.045 (constant 49), placed between alfa and betaprey as in
  // the name list.
  out.WriteLine("          0.045          ; lip                                     (g/g)   ");
  // These are the last twelve constants, 50 to 61: the two betas, the five biotransformation
  // factors and the five weights from the advanced detail record. With them, exactly 61 values
  // have been written.
  zoneLines({
      {Num(c.Betaprey, "0.00"), "           ; betaprey                                (      )"},
      {Num(c.Betadet, "0.00"), "           ; betadet                                 (      )"},
      {Num(c.BioTransZoo, "0.000"), "              ; biotrans_zoo                            (      )"},
      {Num(c.BioTransSecProd, "0.000"), "              ; biotrans_secprod                        (      )"},
      {Num(c.BioTransRound, "0.000"), "              ; biotrans_round                          (      )"},
      {Num(c.BioTransOrg1Tel, "0.000"), "              ; biotrans_org1                           (      )"},
      {Num(c.BioTransOrg2Dab, "0.000"), "              ; biotrans_org2                           (      )"},
      {Num(d.Weight_zoopl, "0.0000"), "          ; weight_zoo                              ( ug )"},
      {Num(d.Weight_secprod, "0.0000"), "          ; weight_secprod                          ( mg   )"},
      {Num(d.Weight_roundfish, "0.0000"), "          ; weight_round                            ( g    )"},
      {Num(d.Weight_org1tel, "0.0000"), "            ; weight_org1tel                          ( mg   )"},
      {Num(d.Weight_org2dab, "0.0000"), "            ; weight_org1dab"},
  });

  // The block ends with three parameters, each with a scale factor of 1.0 and a value of 0.0 and
  // no overridings, followed by zero functions and zero segment-functions. The "#7" line closes
  // the seventh block, so it must stay last.
  WriteLines(out, {
      ";",
      "; parameters",
      "  3 ; number of parameters",
      "  1 ; info in this file",
      "  'SURF'",
      "  'Fdis'",
      "  'FPoc'",
      "    2                       ; defaults with overridings",
      "  3*1.0                     ; scaling factors",
      "  3*0.0                     ; values",
      "    0                       ; overridings",
      ";",
      "; functions",
      " 0  ; number of functions",
      ";",
      "; segment-functions",
      " 0  ; number of segment-functions",
      ";",
      "#7 ; delimiter for the seventh block",
  });
}

}  // namespace modTulmo::detail
