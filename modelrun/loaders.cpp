// The loaders: one record by id from the scenario database into its current record, through the
// record classes. A missing row leaves the record as it was; the caller learns of it from the result.
#include "modelrun/EstuaryColumns.h"
#include "modelrun/StartPanel.h"
#include "modelrun/modTulmo.h"
#include "records/AdvancedDetail.h"
#include "records/Compounds.h"
#include "records/Emission.h"
#include "records/Environment.h"
#include "records/Run.h"
#include "runtime/Guard.h"

namespace modTulmo {
namespace {

// What every loader answers: found or not, and, when asked, how the reading went.
bool Loaded(records::Lookup lookup, records::Lookup* read) {
  // The lookup is copied to `read` whenever the caller passed one. Only Found counts as loaded, so
  // both Missing and Unreadable give false.
  if (read) *read = lookup;
  return lookup == records::Lookup::Found;
}

}  // namespace

// `lookup` starts as Unreadable, so a failure caught by the guard before ReadByKey returns still
// reports Unreadable with a false result. Its NotLoaded text is then "could not be read".
bool GetData(int32_t id, records::Lookup* read) {
  records::Lookup lookup = records::Lookup::Unreadable;
  vb::Guard("RunProcess", "GetData", [&] {
    CompoundRecord& c = CurrentCompound;
    // The designated initializers bind each output to its CurrentCompound member, and C++ requires
    // them in the member order of the outputs struct. A row that is missing leaves every member as
    // it was. The start panel is only updated once the row is Found.
    lookup = Compounds().ReadByKey(id, {
                                         .rstrCmpdescr = c.Cmpdescr,
                                         .rstrCmpname = c.Cmpname,
                                         .rintCmpistype = c.Cmpistype,
                                         .rdblCmpmolmass = c.Cmpmolmass,
                                         .rdblCmpvappress = c.Cmpvappress,
                                         .rdblCmpsol = c.Cmpsol,
                                         .rsinCmpkow = c.Cmpkow,
                                         .rdblCmpkd = c.Cmpkd,
                                         .rdblCmpkoc = c.Cmpkoc,
                                         .rdblCmpkdoc = c.Cmpkdoc,
                                         .rdblCmpbcf = c.Cmpbcf,
                                         .rdblcmphe = c.cmphe,
                                         .rdblCmptmelt = c.Cmptmelt,
                                         .rdblCmppka = c.Cmppka,
                                         .rdblCmpdegrbiowater = c.Cmpdegrbiowater,
                                         .rdblCmpdegrhydwater = c.Cmpdegrhydwater,
                                         .rdblCmpdegrphowater = c.Cmpdegrphowater,
                                         .rdblCmpdegrbiosed = c.Cmpdegrbiosed,
                                         .rdblCmpdegrhydsed = c.Cmpdegrhydsed,
                                         .rdblCmpdegrphosed = c.Cmpdegrphosed,
                                         .rdblAlphawater = c.Alphawater,
                                         .rdblBetaprey = c.Betaprey,
                                         .rdblBetadet = c.Betadet,
                                         .rdblBioTransform = c.BioTransform,
                                         .rdblBioTransZoo = c.BioTransZoo,
                                         .rdblBioTransSecProd = c.BioTransSecProd,
                                         .rdblBioTransRound = c.BioTransRound,
                                         .rdblBioTransOrg1Tel = c.BioTransOrg1Tel,
                                         .rdblBioTransOrg2Dab = c.BioTransOrg2Dab,
                                         .rstrCASnr = c.CASnr,
                                     });
    // The start panel shows the loaded record's description, when it is open.
    if (StartPanel* panel = GetStartPanel(); panel && lookup == records::Lookup::Found)
      panel->ShowCompound(c.Cmpdescr);
  });
  return Loaded(lookup, read);
}

bool GetEmissionData(int32_t id, records::Lookup* read) {
  records::Lookup lookup = records::Lookup::Unreadable;
  vb::Guard("RunProcess", "GetEmissionData", [&] {
    EmissionRecord& e = CurrentEmission;
    // The outputs are positional, so their order must follow the outputs struct field by field. A
    // swap between two members of the same type would still compile and fill the wrong field.
    lookup = Emission().ReadByKey(id, {
                                        e.Description, e.Gridnr1, e.Gridnr2, e.Gridnr3, e.Gridnr4, e.Gridnr5,
                                        e.Load1, e.Load2, e.Load3, e.Load4, e.Load5, e.Loadatmos, e.EmRiverConc,
                                        e.EmSeaConc, e.SedBack, e.Emdummy4, e.Emdummy5,
                                    });
    // The panel is updated only when one is open and the row was found, so a missing emission
    // leaves the old description showing.
    if (StartPanel* panel = GetStartPanel(); panel && lookup == records::Lookup::Found)
      panel->ShowEmission(e.Description);
  });
  return Loaded(lookup, read);
}

// Unlike the compound, emission and estuary loaders, this one puts nothing on the start panel.
bool GetAdvancedDetailData(int32_t id, records::Lookup* read) {
  records::Lookup lookup = records::Lookup::Unreadable;
  vb::Guard("RunProcess", "GetAdvancedDetailData", [&] {
    AdvancedDetailRecord& d = CurrentAdvancedDetail;
    lookup = AdvancedDetail().ReadByKey(
        id, {
                d.Detail1,           d.Detail2,           d.Detail3,
                d.Detail4,           d.Detail5,           d.Detail6,
                d.Detail7,           d.Detail8,           d.Detail9,
                d.Detail10,          d.Detail11,          d.Detail12,
                d.Detail13,          d.Detail14,          d.Detail15,
                d.Weight_org2dab,    d.Weight_org1pec,    d.Weight_org1tel,
                d.Weight_roundfish,  d.Weight_secprod,    d.Weight_zoopl,
                d.DietOrg2DabSecProd, d.DietOrg2DabOrg1Tel, d.DietOrg1TelDet,
                d.DietOrg1TelPhyto,  d.DietRoundSecProd,  d.DietSecProdZoo,
                d.DietZooDet,        d.DietZooPhyto,      d.GrowthRateOrg2Dab,
                d.GrowthRateOrg1Tel, d.GrowthRateRound,
            });
  });
  return Loaded(lookup, read);
}

bool GetEnvironmentData(int32_t id, records::Lookup* read) {
  records::Lookup lookup = records::Lookup::Unreadable;
  vb::Guard("RunProcess", "GetEnvironmentData", [&] {
    EstuaryRecord& e = CurrentEstuary;
    std::string type;  // received and dropped: the estuary type is not held
    // EstuaryOutputs binds the estuary's columns to CurrentEstuary and to the local `type`.
    // EnvMarineArea and EnvMarineFlow are left to CreateGrid.
    lookup = Environment().ReadByKey(id, EstuaryOutputs(e, type));
    if (StartPanel* panel = GetStartPanel(); panel && lookup == records::Lookup::Found)
      panel->ShowEstuary(e.Description);
  });
  return Loaded(lookup, read);
}

// Any value other than Missing, Found included, yields "could not be read", so only Missing
// produces "was not found".
std::string NotLoaded(records::Lookup read) {
  return read == records::Lookup::Missing ? "was not found" : "could not be read";
}

// The switch has no default branch, so a Pick outside the three cases clears no id. The panel is
// still told to show no record for it.
void DropPick(Pick pick) {
  switch (pick) {
    case Pick::Compound: CalcSelection.CompoundID = 0; break;
    case Pick::Emission: CalcSelection.EmissionID = 0; break;
    case Pick::Estuary: CalcSelection.EstuaryID = 0; break;
  }
  if (StartPanel* panel = GetStartPanel()) panel->ShowNoPick(pick);
}

// CurrentRun.RunID is never written here. The engine id, version and run date land in locals that
// are dropped when the guard's body ends.
bool GetRunData(int32_t id, records::Lookup* read) {
  records::Lookup lookup = records::Lookup::Unreadable;
  vb::Guard("RunProcess", "GetRunData", [&] {
    RunRecord& r = CurrentRun;
    // The engine settings, version and date are not kept.
    int32_t corvixId = 0;
    std::string version;
    vb::Variant runDate;
    lookup = Run().ReadByKey(id, {
                                .rstrRundescription = r.RunDescription,
                                .rlngCorvixid = corvixId,
                                .rstrTulmoversion = version,
                                .rdteRundate = runDate,
                                .rlngEnvirID = r.EnvirID,
                                .rlngCompoundid = r.CompoundID,
                                .rlngEmisid = r.EmisID,
                            });
  });
  return Loaded(lookup, read);
}

}  // namespace modTulmo
