// The food-chain detail editor. No field checks: every box is converted when saved, and the first
// one that is no number stops the save with the invalid-data message. -99999 stands for no value.
#include "editors/frmAdvancedDetail.h"

#include "records/AdvancedDetail.h"
#include "runtime/Variant.h"

namespace {

// Copy mode has no caption, so this editor offers only view, edit and add; copyLoads is false, and
// the Save and Close buttons use the 135 offset.
const editors::EditorSpec kSpec{"frmAdvancedDetail",
                                "Get_AdvancedID",
                                "Let_AdvancedID",
                                {"AdvancedDetail Properties", "Update AdvancedDetail", "Add New AdvancedDetail", nullptr},
                                false,
                                135, records::RecordTable::AdvancedDetail};

// One box: base gives its control name ("txt" followed by base) and caption gives the text of its
// label.
struct FieldSpec {
  const char* base;
  const char* caption;
};
// The order must follow the record class's Members(). GetData and StoreFields pair kFields[i],
// fields[i] and Members()[i] by index, so moving an entry here moves its value to another column.
const FieldSpec kFields[32] = {
    {"Detail1", "Detail1"},   {"Detail2", "Detail2"},   {"Detail3", "Detail3"},   {"Detail4", "Detail4"},
    {"Detail5", "Detail5"},   {"Detail6", "Detail6"},   {"Detail7", "Detail7"},   {"Detail8", "Detail8"},
    {"Detail9", "Detail9"},   {"Detail10", "Detail10"}, {"Detail11", "Detail11"}, {"Detail12", "Detail12"},
    {"Detail13", "Detail13"}, {"Detail14", "Detail14"}, {"Detail15", "Detail15"},
    {"Weight_org2dab", "Weight org2dab"},        {"Weight_org1pec", "Weight org1pec "},
    {"Weight_org1tel", "Weight org1tel"},        {"Weight_roundfish", "Weight roundfish"},
    {"Weight_secprod", "Weight_secprod"},        {"Weight_zoopl", "Weight zoopl"},
    {"DietOrg2DabSecProd", "Diet Org2Dab SecProd"}, {"DietOrg2DabOrg1Tel", "Diet Org2Dab Org1Tel"},
    {"DietOrg1TelDet", "DietOrg1TelDet"},        {"DietOrg1TelPhyto", "Diet Org1Tel Phyto"},
    {"DietRoundSecProd", "Diet Round SecProd"},  {"DietSecProdZoo", "Diet SecProd Zoo"},
    {"DietZooDet", "Diet Zoo Det"},              {"DietZooPhyto", "Diet Zoo Phyto"},
    {"GrowthRateOrg2Dab", "Growth Rate org2 Dab"}, {"GrowthRateOrg1Tel", "Growth Rate Org1Tel"},
    {"GrowthRateRound", "Growth Rate Roundfish"}};

}  // namespace

frmAdvancedDetail::frmAdvancedDetail() : editors::RecordEditor(kSpec) {
  SetDesignClientSize(11400, 6600);
  // Three columns: the id and details 1 to 14; detail 15, weights and diets; the growth rates.
  txtAdvancedID = AddText(this, "txtAdvancedID", "AdvancedID", 120, 120, 1700, 1300);
  lblAdvancedID = findChild<QLabel*>("lblAdvancedID");
  SetTextOf(txtAdvancedID, "0");
  for (int i = 0; i < 32; ++i) {
    // Example: i = 0 gives column 0, row 1, just below the id; i = 13 gives column 0, row 14; i =
    // 14 gives column 1, row 0 (top 120); i = 29 gives column 2, row 0; i = 31 gives column 2, row
    // 2, top 120 + 2 * 360 = 840.
    const int column = i < 14 ? 0 : (i < 29 ? 1 : 2);
    const int row = column == 0 ? i + 1 : (column == 1 ? i - 14 : i - 29);
    const std::string name = std::string("txt") + kFields[i].base;
    // The first column's captions are short; the others need room for "Growth Rate Roundfish".
    const double left = column == 0 ? 120 : (column == 1 ? 3360 : 7200);
    QLineEdit* f =
        AddText(this, name.c_str(), kFields[i].caption, left, 120 + row * 360, column == 0 ? 1700 : 2300, 1300);
    SetTextOf(f, "0");
    fields[static_cast<std::size_t>(i)] = f;
  }
}

records::Lookup frmAdvancedDetail::GetData() {
  std::array<double, 32> v{};
  AdvancedDetail::Outputs o;
  auto members = o.Members();
  // Each output member is bound to its slot of v, so ReadByKey fills v in kFields order.
  for (std::size_t i = 0; i < 32; ++i) *members[i] = records::OutRef(v[i]);
  // Any result but Found returns before a box is written, so the boxes keep what they showed.
  if (const records::Lookup read = AdvancedDetail().ReadByKey(Id(), o); read != records::Lookup::Found) return read;
  SetTextOf(txtAdvancedID, std::to_string(Id()));
  for (std::size_t i = 0; i < 32; ++i) SetTextOf(fields[i], vb::DoubleText(v[i]));
  return records::Lookup::Found;
}

std::unique_ptr<dao::Recordset> frmAdvancedDetail::OwnRow() const { return AdvancedDetail().GetAll({.vlngAdvancedID = vb::Variant(Id())}); }

bool frmAdvancedDetail::StoreFields() {
  // Every box is converted before anything is stored.
  AdvancedDetail::Values v;
  auto members = v.Members();
  // FieldDouble raises on the first box that is no number, and it does so before Update or Add
  // runs, so a bad box means nothing is stored.
  for (std::size_t i = 0; i < 32; ++i) *members[i] = vb::Variant(editors::FieldDouble(fields[i]));
  if (Mode() == modEdit) return AdvancedDetail().Update(vb::Variant(Id()), v, true);
  if (Mode() == modAdd) {
    // Add returns the new id, or -1 when nothing was stored. On success the id box shows the new
    // id, and UpdateParent uses that text for the new row.
    SetId(AdvancedDetail().Add(v, true));
    if (Id() == -1) return false;
    SetTextOf(txtAdvancedID, std::to_string(Id()));
  }
  return true;
}

void frmAdvancedDetail::ApplyMode() {
  const int mode = Mode();
  if (mode == modView) {
    SetModeCaption();
    ApplyViewMode(true);
  } else if (mode == modEdit || mode == modAdd) {
    SetModeCaption();
    cmdOK->setVisible(true);
    EnableAllControls(true);
    // In edit mode the id and its label are disabled, because the id is the key of the row being
    // updated.
    if (mode == modEdit) {
      lblAdvancedID->setEnabled(false);
      txtAdvancedID->setEnabled(false);
    }
  }
}

// In edit mode this rewrites the selected row's cells 1 to 32 from the boxes; in add mode it adds
// a row keyed by the id text.
void frmAdvancedDetail::UpdateParent() { UpdateParentWithFields(TextOf(txtAdvancedID), fields); }

// All 32 boxes are emptied, shown or not; the id box keeps its value.
void frmAdvancedDetail::ClearFields() {
  for (QLineEdit* f : fields) f->clear();
}
