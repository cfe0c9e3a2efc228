// The run data file and the run report of the run shown, and the copies of its result layer.
#include "results/RunFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "modelrun/engine_reading.h"
#include "runtime/Files.h"
#include "runtime/Format.h"
#include "runtime/Guard.h"
#include "runtime/Variant.h"
#include "runtime/VbError.h"
#include "services/DIOUtils.h"

using namespace modTulmo;

namespace {
// Turns the run id into the stem of every file named after the run, so that run 42 writes
// "42-data.txt", "42-report.txt" and "42.shp".
std::string Id(int32_t runid) { return std::to_string(runid); }


// The single is widened to double before formatting, and the scientific picture is applied to it.
// Both the data file and the transect table use this for grid values.
std::string Sci(float v) { return vb::Format(static_cast<double>(v), "0.000E+00"); }

// A line written with tab stops: an item placed at a column that the line has passed goes on
// the next line at that column.
class Line {
 public:
  // Keeps a reference to the writer, so the writer must outlive the Line.
  explicit Line(vb::TextWriter& out) : out_(out) {}
  // Columns count from 1: afterwards the text holds column - 1 characters, so the next Put starts
  // at that column. For example, a 9-character label with Tab(50) gets 40 spaces. A text of 49 or
  // more characters is written out first, and the item then starts on a fresh line padded to the
  // same column.
  void Tab(size_t column) {
    if (text_.size() + 1 > column) {
      out_.WriteLine(text_);
      text_.clear();
    }
    // After a flush, text_ is empty, so the padding is column - 1 spaces.
    text_.append(column - 1 - text_.size(), ' ');
  }
  // Appends without regard to width. Only the next Tab checks whether the line has run past a
  // column.
  void Put(const std::string& s) { text_ += s; }
  // Writes the pending text, even if it is empty, and clears it. Nothing is written unless End is
  // called: a Line dropped without End loses its text.
  void End() {
    out_.WriteLine(text_);
    text_.clear();
  }

 private:
  vb::TextWriter& out_;
  // The pending line, built up by Tab and Put until End.
  std::string text_;
};

// A value as the report prints it: its text, or that the record holds none.
struct Shown {
  // These implicit constructors let record text fields, std::string results and literals stand
  // directly as values in the report's row tables.
  Shown(std::string t) : text(std::move(t)) {}
  Shown(const char* t) : text(t) {}
  // The text stays empty. ValueLine prints the marker instead of it and leaves out the unit.
  static Shown None() {
    Shown s{std::string()};
    s.none = true;
    return s;
  }
  std::string text;
  bool none = false;
};
// Serves two purposes: it is the report's text for a missing value, and it is also appended to a
// computed figure's unit when the record held nothing.
constexpr const char* kNoValueStored = "no value stored";

// Pads the label to column 50 and then writes " : " and the value followed by its unit, or " : no
// value stored" with no unit. A label of 49 characters or more puts the value on the next line at
// column 50.
void ValueLine(vb::TextWriter& out, const std::string& label, const Shown& value, const std::string& unit) {
  Line l(out);
  l.Put(label);
  l.Tab(50);
  // A column without a value reads as its marker, which is no figure of the record.
  l.Put(value.none ? std::string(" : ") + kNoValueStored : " : " + value.text + unit);
  l.End();
}
// Uses the same layout as ValueLine, but the caller supplies the whole value part, including its "
// : ".
void FixedLine(vb::TextWriter& out, const std::string& label, const std::string& valuePart) {
  Line l(out);
  l.Put(label);
  l.Tab(50);
  l.Put(valuePart);
  l.End();
}
// Only a value exactly equal to kNoValue counts as missing. Every other double is printed as its
// text.
Shown D(double v) { return v == kNoValue ? Shown::None() : Shown(vb::DoubleText(v)); }
// Singles are always printed: S never marks a value as missing.
std::string S(float v) { return vb::SingleText(v); }
// A salinity station's distance, whose column marks no value with -1.
Shown Km(int32_t v) { return v == -1 ? Shown::None() : Shown(std::to_string(v)); }

// A computed figure in its usual picture, unless that picture rounds it to another number (0.0601
// shown as "0.1"): then with the three significant digits that show what the run used.
std::string FigureText(double value, const std::string& usual) {
  // Returns the usual text when the value is 0 or not finite, when the text does not parse, or
  // when it lies within 0.5% of the value.
  double read = 0;
  if (value == 0 || !std::isfinite(value) || !vb::ParseNumber(usual, read) ||
      std::fabs(read - value) <= 0.005 * std::fabs(value))
    return usual;
  // This keeps three significant digits but never fewer than one decimal. For 0.0601, floor(log10)
  // is -2, which gives 4 decimals and "0.0601". For 123.4, it is 2, which gives max(1, 0) = 1
  // decimal and "123.4".
  const int decimals = std::max(1, 2 - static_cast<int>(std::floor(std::log10(std::fabs(value)))));
  // The picture is "0.0" followed by decimals - 1 '#' signs. The first decimal always shows, and
  // the others appear only when they are not zero.
  return vb::Format(value, "0.0" + std::string(static_cast<size_t>(decimals - 1), '#'));
}

// The three figures a run computes for its estuary, from the values it takes: convergence and
// salt intrusion length as the grid step derives them, and the dispersion at the mouth that the
// grid hands the engine (the computed one, or with the salinity option that of the mouth zone).
// Each stored figure that is not what the run computed is printed beside it. Without a
// derivation (an estuary the run refuses) the stored figures stand alone.
struct EstuaryFigures {
  // These start as the record's figures and are replaced by the computed ones once a derivation
  // succeeds.
  Shown convergence, saltIntrusion, dispersion;
  // Remarks about stored or missing values are appended to these units. The report holds their
  // c_str() only while this struct lives.
  std::string convergenceUnit = " (km)", saltIntrusionUnit = " (km)", dispersionUnit = " (m2/s)";
};
// `used` is the estuary as the run took it (AsRunTakesIt of `stored`).
EstuaryFigures FiguresForReport(const EstuaryRecord& stored, const EstuaryRecord& used) {
  // Convergence and salt intrusion are singles, so they are always shown. The dispersion is a
  // double and can be missing.
  EstuaryFigures f{S(stored.Convergencelength), S(stored.Saltintrusionlengthavg), D(stored.Dispersionavg)};
  Hydrodynamics x;
  bool derived = false;
  // Figures that cannot be derived leave the record's in place; the failure is no failure of the report.
  if (!vb::Try([&] { derived = DeriveHydrodynamics(used, x); })) vb::Err().Clear();
  if (!derived) return f;
  // This is the same test the report uses to choose between its two dispersion layouts.
  const bool salinityOption = stored.DispersionOption != 0;
  // The figures' usual texts. Each one is compared with the record and handed to FigureText as the
  // picture to keep when it is close enough.
  const CalculatedFigures usual = FiguresOf(x, salinityOption);
  // The record is current when it holds what the estuary editor stores for the figure.
  const auto take = [](Shown& shown, std::string& unit, const std::string& editorText, std::string computed) {
    if (shown.none)
      unit += std::string("; ") + kNoValueStored;
    else if (editorText != shown.text)
      unit += "; stored " + shown.text;
    shown = Shown(std::move(computed));
  };
  take(f.convergence, f.convergenceUnit, S(vb::CSng(vb::Variant(usual.convergence))),
       FigureText(x.a / 1000, usual.convergence));
  take(f.saltIntrusion, f.saltIntrusionUnit, S(vb::CSng(vb::Variant(usual.saltIntrusion))),
       FigureText(x.Ls, usual.saltIntrusion));
  take(f.dispersion, f.dispersionUnit, vb::DoubleText(vb::CDbl(vb::Variant(usual.dispersion))),
       FigureText(salinityOption ? x.Dfix[0] : x.Dc, usual.dispersion));
  return f;
}
}  // namespace

// ---------------------------------------------------------------- run data file

namespace RunFiles {

// Each of the three files is tried on its own, so one failure does not stop the others. Existing
// copies are overwritten. Written lists the target names copied, and Failures holds a sentence for
// each one that was not.
LayerCopy CopyLayer(int32_t runid) {
  LayerCopy copy;
  for (const char* ext : {".shx", ".shp", ".dbf"}) {
    const std::string source = std::string("map") + ext, target = Id(runid) + ext;
    std::error_code ec;
    std::string why;
    // An error while checking counts as the source being absent.
    if (!std::filesystem::is_regular_file(source, ec))
      why = "it does not exist";
    else if (!std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec) || ec)
      why = ec ? ec.message() : "it was not copied";
    if (why.empty())
      copy.Written.push_back(target);
    else
      copy.Failures.push_back("The result layer file '" + source + "' could not be copied to '" + target + "': " +
                              why + ".");
  }
  return copy;
}

// Writes "<id>-data.txt": five header lines, then for each compound a title and one line per
// transect of ten cells. Without biota, only compounds 0 to 4 are written.
void WriteRunData(int32_t runid, bool biota) {
  static const char* const titles[10] = {
      "Salinity (psu)",
      "Total concentration (ug/l)",
      "Dissolved concentration (ug/l)",
      "Adsorbed concentration in suspended solids (ug/g dry weight)",
      "Sediment concentration  (ug/g dry weight)",
      "Concentration in zooplankton (ng/g dry weight)",
      "Concentration in secundairy consumers (ng/g dry weight)",
      "Concentration in round fish (ng/g dry weight)",
      "Concentration in tellina (ng/g dry weight)",
      "Concentration in benthic fish (ng/g dry weight)"};
  // The file is created here and finished by Close at the end.
  vb::TextWriter out(Id(runid) + "-data.txt");
  out.WriteLine("Data seperator is ;");
  out.WriteLine("Data starts at south bank at sea border and has 10 gridcells going across the estuary to the north");
  out.WriteLine("Next line start at south bank, one gridcell further up the river");
  out.WriteLine("Thus the first data line shows transect at the sea border, the last one shows the river border");
  out.WriteLine("Grid data is given per compound");
  for (int k = 0; k < nosys; ++k) {
    // Compounds from index 5 onward are the biota. They are left out when biota is false.
    if (k == 5 && !biota) break;
    // Titles exist for the first ten compounds only.
    if (k < 10) out.WriteLine(titles[k]);
    // Each step of 10 reads one transect, cells i to i + 9. With 500 segments this gives 50 lines
    // per compound.
    for (int i = 0; i <= noseg - 1; i += 10) {
      std::string line;
      for (int c = 0; c < 10; ++c) {
        // The first separator carries a space and the others do not: "v0; v1;v2;…;v9".
        if (c == 1) line += "; ";
        else if (c > 1) line += ";";
        line += Sci(ResultGrid(k, i + c));
      }
      out.WriteLine(line);
    }
  }
  out.Close();
}

// ---------------------------------------------------------------- run report

void WriteRunReport(int32_t runid, bool biota, const RunRecords& records,
                    const std::function<std::string(const std::string&)>& caption,
                    const std::vector<std::string>& shapeFiles) {
  const CompoundRecord& c = records.Compound;
  const EmissionRecord& e = records.Emission;
  const EstuaryRecord& s = records.Estuary;
  // Creates "<id>-report.txt". Every line goes through this writer until Close.
  vb::TextWriter out(Id(runid) + "-report.txt");
  out.WriteLine("Report file TULMO model");
  out.WriteLine("Creation date : " + vb::DateText(vb::Now()));
  out.WriteLine("");
  out.WriteLine("Compound definition");
  // unit is a bare pointer, so every string it points to must outlive the loop that prints the
  // table.
  struct V {
    const char* label;
    Shown value;
    const char* unit;
  };
  // Text fields of the record print as they stand, without the missing-value test that D applies.
  const V compound[] = {{"Compound ", c.Cmpdescr, ""},
                        {"Compound name ", c.Cmpname, ""},
                        {"CAS number ", c.CASnr, ""},
                        {"Molecular mass ", D(c.Cmpmolmass), " (g/mol)"},
                        {"Vapour pressure ", D(c.Cmpvappress), " (Pa)"},
                        {"Solubility ", D(c.Cmpsol), " (g/m3)"},
                        {"log(Kow) ", S(c.Cmpkow), ""},
                        {"log(Kd) ", D(c.Cmpkd), ""},
                        {"log(Koc) ", D(c.Cmpkoc), ""},
                        {"Henry's coeff. ", D(c.cmphe), " (Pa/m3*mol)"},
                        {"Melting temp ", D(c.Cmptmelt), " (oC)"},
                        {"pKa ", D(c.Cmppka), ""},
                        {"Biodegradation rate water ", D(c.Cmpdegrbiowater), " (1/day)"},
                        {"Degradation rate water ", D(c.Cmpdegrhydwater), " (1/day)"},
                        {"Photolysis rate water ", D(c.Cmpdegrphowater), " (1/day)"},
                        {"Biodegradation rate sediment ", D(c.Cmpdegrbiosed), " (1/day)"},
                        {"Degradation rate sediment ", D(c.Cmpdegrhydsed), " (1/day)"},
                        {"Photolysis rate sediment ", D(c.Cmpdegrphosed), " (1/day)"},
                        // The value the engine computed with, which is not always the record's.
                        {"Assimilation efficiency water ", D(EngineAlfa(c.Alphawater, c.Cmpistype)), " (-/-)"},
                        {"Assimilation efficiency prey ", D(c.Betaprey), " (-/-)"},
                        {"Assimilation efficiency detritus ", D(c.Betadet), " (-/-)"},
                        {"Biotransformation correction zooplankton ", D(c.BioTransZoo), " (-/-)"},
                        {"Biotransformation correction sec. prod ", D(c.BioTransSecProd), " (-/-)"},
                        {"Biotransformation correction round fish ", D(c.BioTransRound), " (-/-)"},
                        {"Biotransformation correction Tellina ", D(c.BioTransOrg1Tel), " (-/-)"},
                        {"Biotransformation correction Dab ", D(c.BioTransOrg2Dab), " (-/-)"}};
  for (const V& v : compound) ValueLine(out, v.label, v.value, v.unit);
  out.WriteLine("");
  out.WriteLine("Emission definition");
  const V emission[] = {{"Emission description ", e.Description, ""},
                        {"Load at 75 % of estuary length from mouth ", D(e.Load1), " (kg/y)"},
                        {"Load at 50 % of estuary length from mouth ", D(e.Load2), " (kg/y)"},
                        {"Load at 25 % of estuary length from mouth ", D(e.Load3), " (kg/y)"},
                        {"Load at 12 % of estuary length from mouth ", D(e.Load4), " (kg/y)"},
                        {"Atmospheric deposition ", D(e.Loadatmos), " (g/km2/y)"},
                        {"Concentration in river (average)", D(e.EmRiverConc), " (ug/l)"},
                        {"Concentration in sea (average)", D(e.EmSeaConc), " (ug/l)"},
                        {"Historical background conc. in sediment ", D(e.SedBack), " (ug/g)"}};
  for (const V& v : emission) ValueLine(out, v.label, v.value, v.unit);
  out.WriteLine("");
  out.WriteLine("Estuary definition");
  // The values the run computed with, which are not always the record's: each one that differs
  // says what is stored.
  const EstuaryRecord used = AsRunTakesIt(s);
  // Each of the four units below gets whatever remark RaisedRemark finds in this list for its
  // caption.
  const std::vector<RaisedValue> raised = RaisedToFloors(s);
  const auto unit = [&](const char* caption, const char* u) { return u + RaisedRemark(raised, caption); };
  const std::string flowUnit = unit("River flow", " (m3/s)"), tideUnit = unit("Tidal range", " (m)");
  const std::string periodUnit = unit("Tidal period", " (h)"), depthUnit = unit("Estuary depth", " (m)");
  // Convergence, salt intrusion and dispersion as the run computed them, with remarks on the
  // stored values.
  const EstuaryFigures figures = FiguresForReport(s, used);
  // Flow, tide, period and depth come from `used`, the values the run took. The other rows are
  // read from the stored record.
  const V estuaryHead[] = {{"Description ", s.Description, ""},
                           {"River flow ", S(used.Flowriveravg), flowUnit.c_str()},
                           {"Tidal range ", D(used.Tideavg), tideUnit.c_str()},
                           {"Tidal period ", S(used.Tidalperiod), periodUnit.c_str()},
                           {"Length of estuary ", D(s.EstLength), " (km)"},
                           {"Estuary depth ", D(used.estdepth), depthUnit.c_str()},
                           {"Width at mouth ", S(s.Widthmouth), " (m)"},
                           {"Width at distance X from mouth ", S(s.WidthAtX), " (m)"},
                           {"Distance location X from mouth ", D(s.XfromMouth), " (km)"},
                           {"Convergence length  (calculated) ", figures.convergence, figures.convergenceUnit.c_str()},
                           {"Salt intrusion length (calculated) ", figures.saltIntrusion,
                            figures.saltIntrusionUnit.c_str()}};
  for (const V& v : estuaryHead) ValueLine(out, v.label, v.value, v.unit);
  // A DispersionOption of 0 prints only the dispersion. Any other value adds the two salinity
  // stations.
  if (s.DispersionOption == 0) {
    FixedLine(out, "Dispersion option              ", " : default");
    ValueLine(out, "Dispersion at mouth ", figures.dispersion, figures.dispersionUnit);
  } else {
    FixedLine(out, "Dispersion option ", " : based on salinity measurements");
    ValueLine(out, "Dispersion at mouth ", figures.dispersion, figures.dispersionUnit);
    // Station distances use -1 for a missing value, so Km shows that marker as "no value stored".
    ValueLine(out, "Distance from mouth at first salinity value ", Km(s.DispersionX1), " (km)");
    ValueLine(out, "First salinity value ", D(s.DispersionSalinity1), " (psu)");
    ValueLine(out, "Distance from mouth at second salinity value", Km(s.DispersionX2), " (km)");
    ValueLine(out, "Second salinity value ", D(s.DispersionSalinity2), " (psu)");
  }
  const V estuaryTail[] = {{"Sedimentation velocity (nett) ", D(s.Sedimentationvelocityavg), " (m/d)"},
                           {"Salinity sea ", D(s.Salinitysea), ""},
                           {"Temperature (avg) ", D(s.Tempavg), " (oC)"},
                           {"Fraction organic material in sediment ", D(s.focsed1), " (-/-)"},
                           {"Dissolved oxygen fresh zone ", D(s.dissolvedo21), " (mg/l)"},
                           {"Dissolved oxygen intermediate zone ", D(s.dissolvedo22), " (mg/l)"},
                           {"Dissolved oxygen saline zone ", D(s.dissolvedo23), " (mg/l)"},
                           {"Suspended solids fresh zone ", D(s.Silt1), " (mg/l)"},
                           {"Suspended solids intermediate zone ", S(s.Silt2), " (mg/l)"},
                           {"Suspended solids saline zone ", D(s.Silt3), " (mg/l)"},
                           {"Particulate organic carbon fresh zone ", S(s.Poc1), " (mg/l)"},
                           {"Particulate organic carbon intermediate zone", S(s.Poc2), " (mg/l)"},
                           {"Particulate organic carbon saline zone ", D(s.Poc3), " (mg/l)"},
                           {"Dissolved organic carbon fresh zone ", D(s.Doc1), " (mg/l)"},
                           {"Dissolved organic carbon intermediate zone ", D(s.Doc2), " (mg/l)"},
                           {"Dissolved organic carbon saline zone ", D(s.Doc3), " (mg/l)"},
                           {"Zooplankton biomass fresh zone ", S(s.ZooBiomass1), " (mg/l)"},
                           {"Zooplankton biomass intermediate zone ", D(s.ZooBiomass2), " (mg/l)"},
                           {"Zooplankton biomass saline zone ", D(s.ZooBiomass3), " (mg/l)"},
                           {"Phytoplankton fresh zone ", D(s.PhytoBiomass1), " (mg/l)"},
                           {"Phytoplankton intermediate zone ", D(s.PhytoBiomass2), " (mg/l)"},
                           {"Phytoplankton saline zone ", D(s.PhytoBiomass3), " (mg/l)"},
                           {"Chlorophyl fresh zone ", D(s.ChlorophylConc1), " (ug/l)"},
                           {"Chlorophyl intermediate zone ", D(s.ChlorophylConc2), " (ug/l)"},
                           {"Chlorophyl saline zone ", D(s.ChlorophylConc3), " (ug/l)"}};
  for (const V& v : estuaryTail) ValueLine(out, v.label, v.value, v.unit);
  out.WriteLine("");
  out.WriteLine("Results");
  // control names the results label whose caption is printed as the value.
  struct L {
    const char* label;
    const char* control;
    const char* unit;
  };
  const L salinity[] = {{"Salinity (average) ", "lblAveSal", " (psu)"},
                        {"Salinity (95-percentile) ", "lbl95Sal", " (psu)"},
                        {"Salinity (5-percentile) ", "lblMinSal", " (psu)"},
                        {"Salinity (marine coastal zone) ", "lblSalMarine", " (psu)"}};
  // A caption always converts to a present value: an empty caption prints " : " followed by the
  // unit.
  for (const L& l : salinity) ValueLine(out, l.label, caption(l.control), l.unit);
  out.WriteLine("Concentration of " + c.Cmpname + ":");
  const L conc[] = {
      {"   in estuary (suspended and dissolved) average ", "lblAveConc", " (ug/l)"},
      {"   in estuary (suspended and dissolved) 95%", "lbl95Conc", " (ug/l)"},
      {"   in estuary (suspended and dissolved) 5% ", "lblMinConc", " (ug/l)"},
      {"   in marine coastal zone (suspended and dissolved)", "lblConcTotMarine", " (ug/l)"},
      {"   in estuary (dissolved) (average)", "lblAveConcDis", " (ug/l)"},
      {"   in estuary (dissolved) (95-percentile)", "lbl95ConcDis", " (ug/l)"},
      {"   in estuary (dissolved) (5-percentile)", "lblMinConcDis", " (ug/l)"},
      {"   in marine coastal zone (dissolved) avg.", "lblConcDisMarine", " (ug/l)"},
      {"   in estuary (suspended matter) (average)", "lblAveConcAds", " (ug/g dw)"},
      {"   in estuary (suspended matter) (95-percentile)", "lbl95ConcAds", " (ug/g dw)"},
      {"   in estuary (suspended matter) (5-percentile)", "lblMinConcAds", " (ug/g dw)"},
      {"   in marine coastal zone (suspended matter) avg.", "lblConcAdsMarine", " (ug/g dw)"},
      {"   in estuary (sediment) (average)", "lblAveConcAdsX", " (ug/g dw)"},
      {"   in estuary (sediment) (95-percentile)", "lbl95ConcAdsX", " (ug/g dw)"},
      {"   in estuary (sediment_ (5-percentile)", "lblMinConcAdsX", " (ug/g dw)"},
      {"   in marine coastal zone (sediment) average", "lblConcSedMarine", " (ug/g dw)"}};
  for (const L& l : conc) ValueLine(out, l.label, caption(l.control), l.unit);
  if (biota) {
    // The suffix completes the control names, such as "lblAveZoo", "lbl95Zoo" and "lblMinZoo".
    const char* const animals[5][2] = {{"zooplankton", "Zoo"},  {"secundary producers", "SecProd"},
                                       {"round fish", "Round"}, {"Tellina", "Tel"},
                                       {"bentic fish", "Dab"}};
    // Animals 0 to 2 fall under the pelagic heading and animals 3 and 4 under the benthic one.
    for (int a = 0; a < 5; ++a) {
      if (a == 0) out.WriteLine("   Bioaccumulation in pelagic foodweb:");
      if (a == 3) out.WriteLine("   Bioaccumulation in benthic foodweb:");
      const std::string name = animals[a][0], suffix = animals[a][1];
      ValueLine(out, "      in " + name + " (average)", caption("lblAve" + suffix), " (ng/g dw)");
      ValueLine(out, "      in " + name + " (95-percentile)", caption("lbl95" + suffix), " (ng/g dw)");
      ValueLine(out, "      in " + name + " (5-percentile)", caption("lblMin" + suffix), " (ng/g dw)");
    }
  } else {
    out.WriteLine("Bio-accumulation is only applicable for compound with Kow values 4.5 - 8");
    out.WriteLine("No results from bio-accumulation model");
  }
  out.WriteLine("");
  // Only the layer copies that were written are named.
  bool anyShapeFile = false;
  // The report names a layer copy only if its target name is in shapeFiles, for example the list
  // CopyLayer returns as written.
  for (const char* ext : {".shp", ".shx", ".dbf"})
    anyShapeFile |= std::find(shapeFiles.begin(), shapeFiles.end(), Id(runid) + ext) != shapeFiles.end();
  out.WriteLine(anyShapeFile ? "Results are available as GIS shape files:"
                             : "Results are not available as GIS shape files.");
  for (const char* ext : {".shp", ".shx", ".dbf"})
    if (std::find(shapeFiles.begin(), shapeFiles.end(), Id(runid) + ext) != shapeFiles.end())
      out.WriteLine("   " + Id(runid) + ext);
  out.WriteLine("");
  out.WriteLine("");
  out.WriteLine(" Selection of results: Longitudinal transects in estuary");
  // Three header lines whose four parts are placed at the columns below.
  const char* const heads[3][4] = {{"Distance", " Conc in", " Conc along", " Conc"},
                                   {"from", " center", " emission", " along"},
                                   {"mouth", " river", " (south) bank", " North bank"}};
  const size_t columns[4] = {1, 15, 30, 45};
  for (const auto& h : heads) {
    Line l(out);
    for (int p = 0; p < 4; ++p) {
      l.Tab(columns[p]);
      l.Put(h[p]);
    }
    l.End();
  }
  static const char* const titles[10] = {"Salinity",
                                         "Total concentration",
                                         "Dissolved concentration",
                                         "Adsorbed concentration in suspended solids",
                                         "Sediment concentration",
                                         "Concentration in zooplankton",
                                         "Concentration in secundairy consumers",
                                         "Concentration in round fish",
                                         "Concentration in tellina",
                                         "Concentration in benthic fish"};
  // i runs over the last cell of each transect: 9, 19, and so on. The title is written at i == 9
  // before the biota check, so without biota, compounds 5 to 9 get their title and no rows.
  for (int k = 0; k < nosys && k < 10; ++k)
    for (int i = 9; i <= noseg - 1; i += 10) {
      if (i == 9) out.WriteLine(titles[k]);
      if (k >= 5 && !biota) continue;
      // This is the transect number, 1 to 50. With an estuary length of 50 km, transect 1 prints
      // "1.0(km) ;".
      const int n = (i + 1) / 10;
      // This is the mean of offsets 4 and 5 in the transect that starts at i - 9, the two middle
      // cells of ten.
      const double centre = (static_cast<double>(ResultGrid(k, i - 5)) + static_cast<double>(ResultGrid(k, i - 4))) / 2;
      // Offset 1 (i - 8) is reported for the emission bank and offset 9 (i) for the north bank.
      // Cells count from the south bank.
      const std::string items[4] = {vb::Format(n * s.EstLength / 50, "0.0") + "(km) ;",
                                    " " + vb::Format(centre, "0.000E+00") + "; ", " " + Sci(ResultGrid(k, i - 8)) + "; ",
                                    " " + Sci(ResultGrid(k, i))};
      Line l(out);
      for (int p = 0; p < 4; ++p) {
        // An item that runs past the next column pushes the following item onto a new line at that
        // column.
        l.Tab(columns[p]);
        l.Put(items[p]);
      }
      l.End();
    }
  // Ends the report file.
  out.Close();
}

}  // namespace RunFiles
