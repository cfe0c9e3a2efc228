// The shared editor protocol. Every step traps its own failures under the editor's name and the
// step's name, so a failing member step ends that step and its caller carries on.
#include "editors/RecordEditor.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <optional>

#include "platform/ui/Controls.h"
#include "platform/ui/Global.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "records/RecordChanges.h"
#include "runtime/Guard.h"
#include "runtime/Variant.h"
#include "runtime/VbError.h"
#include "services/DAOSupport.h"
#include "shell/MDIMain.h"
#include "shell/MenuEnabling.h"
#include "shell/TreeListFunctions.h"

namespace editors {

namespace {
// The field whose text the save was converting when it failed.
const QLineEdit* gConverting = nullptr;

// Names the field before converting it, so that Store's error handler can say which text failed.
// If the conversion raises, the reset below is skipped and the field stays named until Store
// clears it after the handler has shown it.
template <class T, class F>
T Converted(const QLineEdit* field, F convert) {
  gConverting = field;
  const T value = convert(vb::Variant(field->text().toStdString()));
  gConverting = nullptr;
  return value;
}
}  // namespace

// FieldDouble, FieldSingle and FieldLong are the conversions a member's StoreFields uses, so that
// a failing text is reported with its own field's caption and text instead of the bare
// invalid-data message.
double FieldDouble(const QLineEdit* field) {
  return Converted<double>(field, [](const vb::Variant& v) { return vb::CDbl(v); });
}
float FieldSingle(const QLineEdit* field) {
  return Converted<float>(field, [](const vb::Variant& v) { return vb::CSng(v); });
}
int32_t FieldLong(const QLineEdit* field) {
  return Converted<int32_t>(field, [](const vb::Variant& v) { return vb::CLng(v); });
}

// The accessible name comes first; AddText sets it to the label caption. Otherwise a sibling label
// named "lbl" plus the name after its first three letters is looked up without regard to case, and
// '&' accelerators are dropped. "txtEnvirid" finds "lblEnvirid", or falls back to "Envirid".
std::string FieldCaption(const QLineEdit* field) {
  if (!field->accessibleName().isEmpty()) return field->accessibleName().toStdString();
  // The label beside it: "lbl" and the field's name without "txt", in any case ("lblEnvirid").
  const QString base = field->objectName().mid(3);
  if (const auto* w = field->parentWidget())
    for (const auto* label : w->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (label->objectName().compare("lbl" + base, Qt::CaseInsensitive) == 0 && !label->text().isEmpty())
        return label->text().remove('&').toStdString();
  return base.toStdString();
}

// With no field the message is the bare kInvalidData. Otherwise two carriage returns, the field's
// caption and its quoted text follow.
std::string RecordEditor::InvalidData(const QLineEdit* field) {
  if (!field) return kInvalidData;
  return std::string(kInvalidData) + "\r\r" + FieldCaption(field) + ": \"" + field->text().toStdString() +
         "\" is not a number that can be stored.";
}

// Returns false so that a check can end with "return RejectInvalidData(field);".
bool RecordEditor::RejectInvalidData(const QLineEdit* field) {
  ui::MsgBox(InvalidData(field), ui::vbInformation, ui::kAppTitle);
  return false;
}

// The two buttons are created before any member field, which is why ArrangeFocus rebuilds the tab
// chain.
RecordEditor::RecordEditor(const EditorSpec& spec) : ui::Form(spec.name), spec_(spec) {
  cmdOK = new QPushButton("&Save", this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  cmdCancel = new QPushButton("C&lose", this);
  cmdCancel->setObjectName("cmdCancel");
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Each accessor runs under Guard with the step name the error box reports. A trapped failure
// returns 0 or nullptr.
int RecordEditor::Mode() const {
  int m = 0;
  vb::Guard(Name(), "Get_Mode", [&] { m = mode_; });
  return m;
}
void RecordEditor::SetMode(int vMode) {
  vb::Guard(Name(), "Let_Mode", [&] { mode_ = vMode; });
}
int32_t RecordEditor::Id() const {
  int32_t id = 0;
  vb::Guard(Name(), spec_.getIdName, [&] { id = id_; });
  return id;
}
void RecordEditor::SetId(int32_t vlngData) {
  vb::Guard(Name(), spec_.letIdName, [&] { id_ = vlngData; });
}
QWidget* RecordEditor::frmParent() const {
  QWidget* p = nullptr;
  vb::Guard(Name(), "GetSet_frmParent", [&] { p = parent_; });
  return p;
}
void RecordEditor::SetfrmParent(QWidget* rfrmParent) {
  vb::Guard(Name(), "Set_frmParent", [&] { parent_ = rfrmParent; });
}

// A disabled Save button turns a save request into a beep and a refusal, even when the request
// does not come from the button.
bool RecordEditor::SaveDetails() {
  // The Save button's own state counts too: the estuary editor takes it out of use while its
  // hydrodynamics cannot be computed.
  if (!cmdOK->isEnabled()) {
    ui::Beep();
    return false;
  }
  return Save();
}

// An added record switches to edit mode after storing, so a second save updates that record
// instead of adding it again.
bool RecordEditor::Save() {
  if (!IsValid()) return false;
  if (!Store()) return false;
  RefreshParent();
  if (AddingMode()) {
    mode_ = modEdit;
    SetModeCaption();
  }
  return true;
}

bool RecordEditor::Store() {
  // Only edit mode or an adding mode stores, and an edit can still be vetoed by RefusesEdit.
  if (mode_ != modEdit && !AddingMode()) return false;
  if (mode_ == modEdit && RefusesEdit()) return false;
  bool stored = false;
  // Cleared first, so a pointer left by a conversion that failed outside Store is never named
  // here.
  gConverting = nullptr;
  vb::GuardWith(
      Name(), "SaveDetails",
      [](const vb::ErrObject& e) {
        // A text that is no number, or one beyond its column's range, is a typing mistake.
        if (e.Number != 13 && e.Number != 6) return false;
        if (e.Number == 6 && !gConverting) return false;
        ui::MsgBox(InvalidData(gConverting), ui::vbInformation, ui::kAppTitle);
        return true;
      },
      [&] { stored = StoreFields(); });
  gConverting = nullptr;
  // An edit of a row deleted elsewhere stores nothing: say so rather than stay silent.
  if (!stored && mode_ == modEdit) {
    // Stays false if the existence check itself fails, so no extra box appears then.
    bool gone = false;
    vb::Guard(Name(), "SaveDetails", [&] { gone = blnNoRow(OwnRow()); });
    if (gone) ui::MsgBox(kRecordNoLongerExists);
  }
  return stored;
}

bool RecordEditor::RefusedAsUsed(RunColumn column) {
  // Returns true when the edit is refused, and shows the refusal text.
  bool used = true;  // runs that cannot be read may name it
  vb::Guard(Name(), "SaveDetails", [&] { used = UsedByRun(column, id_); });
  if (used) ui::MsgBox(EditRefusal(column, id_));
  return used;
}

// A failing CheckFields counts as invalid, so Save stops.
bool RecordEditor::IsValid() {
  bool valid = false;
  vb::Guard(Name(), "IsValid", [&] { valid = CheckFields(); });
  return valid;
}
void RecordEditor::ProcessMode() {
  vb::Guard(Name(), "ProcessMode", [&] { ApplyMode(); });
}
void RecordEditor::RefreshParent() {
  vb::Guard(Name(), "RefreshParent", [&] { UpdateParent(); });
}

void RecordEditor::CloseForm() {
  vb::Guard(Name(), "CloseForm", [&] { Unload(); });
}

// In view mode the fields and menus are left untouched.
void RecordEditor::ClearForm() {
  vb::Guard(Name(), "ClearForm", [&] {
    if (ViewMode()) return;
    ClearFields();
    EnableMenus();
  });
}

// The window closes only after a successful save. A refused save keeps it open with the typed
// text.
void RecordEditor::cmdOK_Click() {
  vb::Guard(Name(), "cmdOK_Click", [&] {
    if (Save()) Unload();
  });
}

void RecordEditor::cmdCancel_Click() {
  vb::Guard(Name(), "cmdCancel_Click", [&] { Unload(); });
}

// Save and Clear follow the view mode. The OK button also needs the member's SaveAllowed, so a
// member can keep it disabled while the menus allow saving.
void RecordEditor::EnableMenus() {
  vb::Guard(Name(), "EnableMenus", [&] {
    const bool edit = !ViewMode();
    MenuEnabling::SetMainMenus(MenuEnabling::Preset().With({{"mnuFileSave", edit}, {"mnuDataClear", edit}}));
    cmdOK->setEnabled(MenuEnabling::MenuEnabled("mnuFileSave") && SaveAllowed());
    cmdCancel->setEnabled(MenuEnabling::MenuEnabled("mnuFileClose"));
  });
}

// spec_.captions is indexed view, edit, add, copy. Any other mode keeps the current caption.
void RecordEditor::SetModeCaption() {
  const char* caption = nullptr;
  switch (mode_) {
    case modView: caption = spec_.captions[0]; break;
    case modEdit: caption = spec_.captions[1]; break;
    case modAdd: caption = spec_.captions[2]; break;
    case modCopy: caption = spec_.captions[3]; break;
    default: break;
  }
  if (caption) SetCaption(caption);
}

void RecordEditor::EnableAllControls(bool enabled) {
  for (QObject* c : Controls())
    if (auto* w = qobject_cast<QWidget*>(c)) w->setEnabled(enabled);
}

// Every control is disabled and then Cancel is re-enabled, so a view-only window can still be
// closed.
void RecordEditor::ApplyViewMode(bool hideSave) {
  if (hideSave) cmdOK->setVisible(false);
  EnableAllControls(false);
  cmdCancel->setEnabled(true);
}

// Focus moves only to an enabled control. Returns false for "return Reject(...)".
bool RecordEditor::Reject(const std::string& message, QWidget* focus) {
  ui::Beep();
  ui::MsgBox(message, ui::vbExclamation);
  if (focus && focus->isEnabled()) focus->setFocus();
  return false;
}

// Raises 438 when there is no parent or the parent has no "lvw" list. The callers run under a
// Guard, so that step ends there.
ui::ListView* RecordEditor::ParentList() const {
  ui::ListView* list = parent_ ? parent_->findChild<ui::ListView*>("lvw") : nullptr;
  if (!list) vb::Raise(438);
  return list;
}

// Sub-items start at column 1, because column 0 holds the row text. The new row is scrolled to and
// selected, so a later edit's UpdateSelectedRow writes to it.
ui::ListItem* RecordEditor::AddParentRow(const std::string& text, const std::vector<std::string>& subItems) {
  ui::ListView* list = ParentList();
  ui::ListItem* item = list->Add(TreeListFunctions::KeyOf(id_), text);
  // The row's small icon comes from the parent's image list, as its own rows do.
  if (auto* images = parent_->findChild<ui::ImageList*>("imglvw")) item->setIcon(0, images->Image("SAMPLE"));
  for (std::size_t i = 0; i < subItems.size(); ++i) item->SetSubItem(static_cast<int>(i) + 1, subItems[i]);
  list->scrollToItem(item);
  list->SetSelectedItem(item);
  return item;
}

void RecordEditor::UpdateSelectedRow(const std::vector<std::pair<int, std::string>>& subItems) {
  ui::ListItem* item = ParentList()->SelectedItem();
  // 91 is raised when nothing is selected in the parent list.
  if (!item) vb::Raise(91);
  for (const auto& [index, text] : subItems) item->SetSubItem(index, text);
}

// Cells follow the order of `fields`. Any mode other than edit or add, copy included, leaves the
// list unchanged.
void RecordEditor::UpdateParentWithFields(const std::string& idText, std::span<QLineEdit* const> fields) {
  std::vector<std::string> cells;
  for (QLineEdit* f : fields) cells.push_back(TextOf(f));
  if (Mode() == modEdit) {
    std::vector<std::pair<int, std::string>> sub;
    for (std::size_t i = 0; i < cells.size(); ++i) sub.emplace_back(static_cast<int>(i) + 1, cells[i]);
    UpdateSelectedRow(sub);
  } else if (Mode() == modAdd) {
    AddParentRow(idText, cells);
  }
}

QLabel* RecordEditor::AddLabel(QWidget* parent, const char* name, const std::string& caption, double left,
                               double top, double width, double height) {
  auto* label = new QLabel(QString::fromStdString(caption), parent);
  if (name) label->setObjectName(name);
  ui::Place(label, left, top, width, height);
  return label;
}

// `name` must have a three-letter prefix: substr(3) throws on a shorter name. The label and unit
// names use the same base, so FieldCaption can find them. Positions and sizes are twips.
QLineEdit* RecordEditor::AddText(QWidget* parent, const char* name, const std::string& labelCaption, double left,
                                 double top, double labelWidth, double width, const std::string& unit) {
  const std::string base = std::string(name).substr(3);  // "txtCmpname" -> "Cmpname"
  if (!labelCaption.empty()) AddLabel(parent, ("lbl" + base).c_str(), labelCaption, left, top + 30, labelWidth);
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  if (!labelCaption.empty()) field->setAccessibleName(QString::fromStdString(labelCaption));
  ui::Place(field, left + labelWidth, top, width, 285);
  if (!unit.empty()) AddLabel(parent, ("lblUnit" + base).c_str(), unit, left + labelWidth + width + 90, top + 30, 1100);
  return field;
}

// Only fields visible within this form are cleared; hidden ones keep their text.
void RecordEditor::ClearShownFields(std::span<QLineEdit* const> fields) {
  for (QLineEdit* f : fields)
    if (f->isVisibleTo(this)) f->clear();
}

// Empty or all-space text gives 0. Any other text goes to CDbl, which raises when it is no number.
double RecordEditor::NumberOrZero(const std::string& text) {
  if (text.find_first_not_of(" ") == std::string::npos) return 0;
  return vb::CDbl(vb::Variant(text));
}

std::string RecordEditor::TextOf(const QLineEdit* field) { return field->text().toStdString(); }
void RecordEditor::SetTextOf(QLineEdit* field, const std::string& text) {
  field->setText(QString::fromStdString(text));
}

void RecordEditor::Form_Load() {
  vb::Guard(Name(), "Form_Load", [&] {
    BeforeLoad();
    // View and edit always read the record. A copy reads it only when the spec says so; an add
    // never does.
    const bool loads = mode_ == modView || mode_ == modEdit || (mode_ == modCopy && spec_.copyLoads);
    records::Lookup read = records::Lookup::Found;
    // A trapped failure inside GetData counts as unreadable, the same as an Unreadable result.
    if (loads && !vb::Guard(Name(), "GetData", [&] { read = GetData(); })) read = records::Lookup::Unreadable;
    // A record that is there but could not be read (its error box named why) is not opened: the
    // window would show blanks or defaults for it, and a copy or an edit would store them.
    if (read == records::Lookup::Unreadable) {
      Unload();
      return;
    }
    // A row gone since it was listed is only shown, never saved over.
    if (read == records::Lookup::Missing && mode_ == modEdit) mode_ = modView;
    // The steps run in this order: fill fields, apply the mode, disable the parent, member hook,
    // focus. Focus comes last so that it sees the final enabled states.
    AfterGetData();
    ProcessMode();
    SetParentEnabled(false);
    AfterLoad();
    ArrangeFocus();
    if (ViewMode()) FollowRecord();
  });
}

void RecordEditor::FollowRecord() {
  // Within one batch of changes, a deletion outweighs any update to the same row.
  records::Listen(this, [this, t = spec_.table](const std::vector<records::RecordChange>& changes) {
    bool updated = false, deleted = false;
    for (const records::RecordChange& c : changes)
      if (c.table == t && c.id == id_) (c.change == records::Change::Deleted ? deleted : updated) = true;
    if (deleted || updated) RecordChanged(deleted);
  });
}

void RecordEditor::RecordChanged(bool deleted) {
  records::Lookup read = records::Lookup::Missing;
  // A deleted row is not read again. A failing read is treated as unreadable.
  if (!deleted && !vb::Guard(Name(), "GetData", [&] { read = GetData(); })) read = records::Lookup::Unreadable;
  vb::Guard(Name(), "GetData", [&] {
    if (read == records::Lookup::Found) {
      // The new text, shown as the opening showed it; the mode disables every control again.
      AfterGetData();
      ProcessMode();
      return;
    }
    // Gone, or no longer readable (its error box said why): the last text stays, and the caption
    // says it is no longer the record's.
    const std::string note = read == records::Lookup::Missing ? " - the record no longer exists"
                                                                : " - the record could not be read again";
    const std::string caption = Caption();
    // The note is appended only once, so repeated changes do not lengthen the caption.
    if (caption.find(note) == std::string::npos) SetCaption(caption + note);
  });
}

void RecordEditor::ArrangeFocus() {
  // The two buttons are made before the member's fields, so by creation order they would come first.
  std::vector<QWidget*> chain;
  for (QWidget* w : findChildren<QWidget*>())
    if (w != cmdOK && w != cmdCancel && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QLabel*>(w))
      chain.push_back(w);
  chain.push_back(cmdOK);
  chain.push_back(cmdCancel);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  // Focus goes to the first visible, enabled control in the chain. In view mode, where
  // ApplyViewMode leaves only Cancel enabled, that is Cancel.
  for (QWidget* w : chain)
    if (w->isVisibleTo(this) && w->isEnabled()) {
      w->setFocus(Qt::OtherFocusReason);
      break;
    }
}

void RecordEditor::Form_Activate() {
  vb::Guard(Name(), "Form_Activate", [&] {
    ui::Global<MDIMain>().SetfrmActive(this);
    OnActivate();
  });
}

// A negative buttonOffset hands layout to the member. For example, with a width of 8000, OK spans
// 5530 to 6630 and Cancel starts at 6720. Err is cleared because a trapped failure here is
// deliberately ignored.
void RecordEditor::Form_Resize() {
  // Every failure here is ignored, for instance a window smaller than the button offsets.
  vb::Try([&] {
    if (spec_.buttonOffset < 0) {
      ResizeControls();
      return;
    }
    const double w = Width(), h = Height();
    ui::Place(cmdOK, w - 2200 - 270, h - 700 - spec_.buttonOffset, 1100, 350);
    ui::Place(cmdCancel, w - 1100 - 180, h - 700 - spec_.buttonOffset, 1100, 350);
  });
  vb::Err().Clear();
}

bool RecordEditor::Form_QueryUnload() {
  // Closing is never refused. The parent disabled in Form_Load is enabled and activated again.
  vb::Guard(Name(), "Form_QueryUnload", [&] {
    if (parent_) {
      SetParentEnabled(true);
      ui::ActivateForm(parent_);
    }
  });
  return true;
}

void RecordEditor::SetParentEnabled(bool enabled) {
  if (!parent_) return;
  parent_->setEnabled(enabled);
  // The MDI sub-window holding the parent form follows the form's enabled state.
  if (auto* form = qobject_cast<ui::Form*>(parent_.data()); form && form->SubWindow())
    form->SubWindow()->setEnabled(enabled);
}

void RecordEditor::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Enter clicks a focused, enabled push button, so Enter on Close closes the window. Otherwise it
  // saves when OK is visible and enabled. Enter never reaches the base handler.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
      button->click();
      return;
    }
    if (!cmdOK->isHidden() && cmdOK->isEnabled()) cmdOK_Click();
    return;
  }
  if (key == Qt::Key_Escape) {
    if (cmdCancel->isEnabled()) cmdCancel_Click();
    return;
  }
  ui::Form::keyPressEvent(event);
}

}  // namespace editors
