// The run editor. Ids are typed as decimal text; the date is passed on as typed, so a date left as
// loaded is stored unchanged.
#include "editors/frmRun.h"

#include "platform/ui/Twips.h"
#include "records/Run.h"
#include "runtime/Guard.h"
#include "runtime/Variant.h"

namespace {

// What RecordEditor is built from: the editor's name, the Get_Runid and Let_Runid names, the view,
// edit and add captions closed by nullptr, and the Run table.
const editors::EditorSpec kSpec{
    "frmRun", "Get_Runid", "Let_Runid",
    {"View run - properties", "Edit run - properties", "Add new run - properties", nullptr}, false, 225, records::RecordTable::Run};

// The result columns, each with its box in the hidden frame.
const char* const kResultFields[] = {"Concmax",     "Conc95",     "Concave",     "Concmedian",    "Concmin",
                                     "Fnamemap",    "Fnamerank",  "Concmaxdis",  "Conc95dis",     "Concavedis",
                                     "Concmediandis", "Concmindis", "Concmaxads", "Conc95ads",    "Concaveads",
                                     "Concmedianads", "Concminads", "Backconc",   "Rudummy1",      "Rudummy2",
                                     "Rudummy3",    "Rudummy4",   "Rudummy5"};

}  // namespace

frmRun::frmRun() : editors::RecordEditor(kSpec) {
  SetCaption("Add Run");
  SetDesignClientSize(6600, 3900);
  // Each row names the header members to fill, so one loop creates a label and its box and writes
  // both pointers back through these addresses.
  const struct {
    QLineEdit** field;
    QLabel** label;
    const char* name;
    const char* labelName;
    const char* caption;
  } rows[] = {{&txtRunid, &lblRunid, "txtRunid", "lblRunid", "Runid"},
              {&txtRundescription, &lblRundescription, "txtRundescription", "lblRundescription", "Rundescription"},
              {&txtCorvixid, &lblCorvixid, "txtCorvixid", "lblCorvixid", "Corvixid"},
              {&txtTulmoversion, &lblTulmoversion, "txtTulmoversion", "lblTulmoversion", "Tulmoversion"},
              {&txtDate, &lblRundate, "txtDate", "lblRundate", "Rundate"},
              {&txtEnvirId, &lblEnvirid, "txtEnvirId", "lblEnvirid", "Envirid"},
              {&txtCompoundid, &lblCompoundid, "txtCompoundid", "lblCompoundid", "Compoundid"},
              {&txtEmisid, &lblEmisid, "txtEmisid", "lblEmisid", "Emisid"}};
  // Rows are 360 apart from 240, so the eight tops run 240, 600, … 2760 and end above the frame at
  // 3300; each label sits 30 lower than its box.
  double top = 240;
  for (const auto& r : rows) {
    *r.label = AddLabel(this, r.labelName, r.caption, 240, top + 30, 1800);
    *r.field = AddText(this, r.name, "", 2040, top, 0, 4200);
    top += 360;
  }

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName("Frame1");
  ui::Place(Frame1, 240, 3300, 6000, 300);
  double left = 0;
  // The 23 boxes are 100 wide, side by side at lefts 0, 100, … 2200; each is named txt plus its
  // column (txtConcmax), holds the column name as text, and its pointer is not kept.
  for (const char* base : kResultFields) {
    const std::string name = std::string("txt") + base;
    AddText(Frame1, name.c_str(), base, left, 0, 0, 100);
    left += 100;
  }
  // Nothing in it is loaded or stored, so it is kept out of sight.
  Frame1->setVisible(false);
}

// Fills the boxes only when the run of Id() is Found; any other result is returned as is and the
// boxes keep what they held.
records::Lookup frmRun::GetData() {
  std::string descr, version;
  int32_t corvix = 0, envir = 0, compound = 0, emis = 0;
  vb::Variant date;
  const records::Lookup read = ::Run().ReadByKey(Id(), {.rstrRundescription = descr,
                                             .rlngCorvixid = corvix,
                                             .rstrTulmoversion = version,
                                             .rdteRundate = date,
                                             .rlngEnvirID = envir,
                                             .rlngCompoundid = compound,
                                             .rlngEmisid = emis});
  if (read != records::Lookup::Found) return read;
  // The id box shows the key that was looked up, not a stored field.
  SetTextOf(txtRunid, std::to_string(Id()));
  SetTextOf(txtRundescription, descr);
  SetTextOf(txtCorvixid, std::to_string(corvix));
  SetTextOf(txtTulmoversion, version);
  const std::string dateText = vb::CStr(date);
  // A date whose text is empty leaves the box empty without going through CDate; any other value
  // is shown in DateText form.
  SetTextOf(txtDate, dateText.empty() ? std::string() : vb::DateText(vb::CDate(date)));
  SetTextOf(txtEnvirId, std::to_string(envir));
  SetTextOf(txtCompoundid, std::to_string(compound));
  SetTextOf(txtEmisid, std::to_string(emis));
  return records::Lookup::Found;
}

std::unique_ptr<dao::Recordset> frmRun::OwnRow() const { return ::Run().GetAll({.vlngRunid = vb::Variant(Id())}); }

bool frmRun::StoreFields() {
  // An id box that is no number is a typing mistake: the invalid-data message names it, and
  // nothing is stored.
  ::Run::Values v;
  v.vstrRundescription = vb::Variant(TextOf(txtRundescription));
  v.vlngCorvixid = vb::Variant(editors::FieldLong(txtCorvixid));
  v.vstrTulmoversion = vb::Variant(TextOf(txtTulmoversion));
  v.vdteRundate = vb::Variant(TextOf(txtDate));
  v.vlngEnvirID = vb::Variant(editors::FieldLong(txtEnvirId));
  v.vlngCompoundid = vb::Variant(editors::FieldLong(txtCompoundid));
  v.vlngEmisid = vb::Variant(editors::FieldLong(txtEmisid));
  if (Mode() == modEdit) return ::Run().Update(vb::Variant(Id()), v, true);
  if (Mode() == modAdd) {
    // Add yields the new key, or -1 on failure; that -1 is kept as the id and false is returned.
    SetId(::Run().Add(v, true));
    if (Id() == -1) return false;
    // UpdateParent reads the new key from this box for the parent's new row, so it must be written
    // first.
    SetTextOf(txtRunid, std::to_string(Id()));
  }
  // View mode stores nothing and still reports success.
  return true;
}

void frmRun::ApplyMode() {
  if (ViewMode()) {
    SetModeCaption();
    ApplyViewMode(true);
  } else if (Mode() == modEdit || Mode() == modAdd) {
    SetModeCaption();
    cmdOK->setVisible(true);
    EnableAllControls(true);
    // StoreFields takes the key from Id() or from Add, never from this box, so its row is hidden
    // when editing or adding.
    lblRunid->setVisible(false);
    txtRunid->setVisible(false);
  }
}

void frmRun::UpdateParent() {
  // The run list shows the description and the run date.
  const std::string descr = TextOf(txtRundescription), date = TextOf(txtDate);
  // Edit rewrites columns 1 and 2 of the selected parent row; add appends a row keyed by the text
  // StoreFields put in txtRunid; any other mode changes nothing.
  if (Mode() == modEdit)
    UpdateSelectedRow({{1, descr}, {2, date}});
  else if (Mode() == modAdd)
    AddParentRow(TextOf(txtRunid), {descr, date});
}

void frmRun::ClearFields() {
  // txtRunid is not in the list, so the key shown survives a clear.
  for (QLineEdit* f : {txtRundescription, txtCorvixid, txtTulmoversion, txtDate, txtEnvirId, txtCompoundid, txtEmisid})
    f->clear();
}
