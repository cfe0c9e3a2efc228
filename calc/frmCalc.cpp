// The calculation window: pick lists, editor openers, menus while active, and the run button,
// which hands the run to modTulmo::RunCalculation and shows the result window after it.
#include "calc/frmCalc.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/calc_run.h"
#include "modelrun/ResultWindow.h"
#include "modelrun/modTulmo.h"
#include "platform/dao/Dao.h"
#include "platform/ui/CallByName.h"
#include "platform/ui/Global.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "records/Compounds.h"
#include "records/Emission.h"
#include "records/Environment.h"
#include "records/RecordSupport.h"
#include "runtime/Format.h"
#include "runtime/Guard.h"
#include "runtime/Variant.h"
#include "runtime/VbError.h"
#include "shell/ChildForms.h"
#include "services/DAOSupport.h"
#include "shell/FormMode.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/MenuEnabling.h"
#include "shell/Progress.h"
#include "shell/TreeListFunctions.h"
#include "shell/frmOpen.h"

namespace {

constexpr const char* kName = "frmCalc";

MDIMain& Main() { return ui::Global<MDIMain>(); }

ui::ListView* MakeList(const char* name, const char* tip, double descriptionWidth, QWidget* parent) {
  auto* list = new ui::ListView(name, parent);
  list->AddColumn("ID", 1235);
  list->AddColumn("Description", descriptionWidth);
  list->setToolTip(tip);
  return list;
}

QLabel* MakeLabel(const char* name, const char* caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* MakeButton(const char* name, const char* caption, const char* tip, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  if (tip) button->setToolTip(tip);
  return button;
}


// The run pumps messages only to repaint (ui::DoEvents) and waits for the engine without any: the
// user's clicks and keys meanwhile wait in the queue. They were aimed at windows that took nothing
// then; handed over once the run has ended they would act on what the run left (a second run, a
// pick, an editor opened), so the run drops them before the window acts again. A close asked for
// meanwhile is not dropped: it reaches its window, which refuses it while the run is on.
void DropInputQueuedDuringRun() {
  class Drop : public QObject {
   protected:
    bool eventFilter(QObject*, QEvent* event) override {
      switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
          return true;
        default:
          return false;
      }
    }
  } drop;
  qApp->installEventFilter(&drop);
  // Until the queue is empty: the window system's input comes through in more than one pass.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
  qApp->removeEventFilter(&drop);
}

// A pick list's row of the record set's current row: the key, the id in the picture, the description.
void PickRowOf(const dao::Recordset& r, const char* picture, TreeListFunctions::ListRow& row) {
  const vb::Variant id = r.Fields(0);
  const vb::Variant text = r.Fields(1);
  row.key = TreeListFunctions::KeyOf(id);
  row.text = id.IsNull() ? std::string() : vb::Format(vb::CLng(id), picture);
  row.cells.assign(1, text.IsNull() ? std::string() : vb::CStr(text));
}

// Fills a pick list from a record set: the row key, the id in the picture, the description.
// `count` is the table's row count; a full `limit` stops the reading with a message (0: no limit);
// `keep` chooses the rows shown. A refill that follows a change made elsewhere keeps the limit
// unsaid (`tellCap` false): the user heard of it when the list was opened.
void FillPickList(ui::ListView* list, std::unique_ptr<dao::Recordset> rs, int64_t count, const char* picture,
                  int limit, int progressCap, bool tellCap, const std::function<bool(dao::Recordset&)>& keep) {
  // Filling changes no pick: the window highlights the picked row afterwards.
  const QSignalBlocker quiet(list);
  list->Clear();
  TreeListFunctions::FillList(list, rs, {count, progressCap, limit, TreeListFunctions::CapRule::CapFull, tellCap},
                              [&](dao::Recordset& r, TreeListFunctions::ListRow& row) {
                                if (keep && !keep(r)) return false;
                                PickRowOf(r, picture, row);
                                return true;
                              });
  // The description fills the list; a long one scrolls rather than losing its end.
  list->FitColumnsTo(1, ui::ListView::LongText::Scroll);
}

// Highlights a row without picking it. Without a row nothing is current either: a key then starts
// from no row the user did not choose.
void Highlight(ui::ListView* list, ui::ListItem* row) {
  const QSignalBlocker quiet(list);
  list->SetSelectedItem(row);
  if (row)
    list->scrollToItem(row);
  else
    list->setCurrentItem(nullptr);
}

// Sets a flag for a scope and gives it back its value on every way out.
class KeepFlag {
 public:
  KeepFlag(bool& flag, bool value) : flag_(flag), outer_(std::exchange(flag, value)) {}
  ~KeepFlag() { flag_ = outer_; }
  KeepFlag(const KeepFlag&) = delete;
  KeepFlag& operator=(const KeepFlag&) = delete;

 private:
  bool& flag_;
  bool outer_;
};

// How a pick list is read: its row limit (0: none) and the picture of its ids.
struct Fill {
  int limit;
  const char* picture;
};

Fill FillOf(records::RecordTable table) {
  switch (table) {
    case records::RecordTable::Emission: return {1000, modTulmo::PickIdPicture(table)};
    case records::RecordTable::Environment: return {0, modTulmo::PickIdPicture(table)};
    default: return {9000, modTulmo::PickIdPicture(table)};
  }
}

// The estuary type that a level offers; empty for an unknown level.
std::string LevelType(const std::string& level) {
  if (level == "EASY") return "defaultavg";
  if (level == "INTERMEDIATE") return "default";
  if (level == "ADVANCED") return "user";
  return {};
}

// True when a picked record no longer has its row: a list window that was already open deletes a
// row without raising its table's list-changed flag, so the flag alone does not tell.
// A reading that fails is reported by the table and takes no pick away.
bool PickGone(records::RecordTable table, int32_t id) {
  return id != 0 && blnNoRow(records::RowById(table, id));
}

const char* Article(const std::string& noun) { return noun.find_first_of("aeiou") == 0 ? "an" : "a"; }

int32_t SelectedId(ui::ListView* list) { return vb::CLng(GetSelectedKeyId(0, list)); }

// Selects the first row and picks it, or says that the table is empty and opens its list window.
// An empty list holds no pick: an id kept from an earlier opening of the window is dropped.
template <class Pick, class Open>
void PickFirstOrOpen(ui::ListView* list, Pick pick, modTulmo::Pick which, const char* message, Open open) {
  if (list->Count() > 0) {
    Highlight(list, list->Item(1));
    pick();
  } else {
    modTulmo::DropPick(which);
    ui::MsgBox(message);
    open();
  }
}

// How a list names one of its rows in a message: as it was listed, or by the id alone.
std::string RowName(ui::ListView* list, int32_t id) {
  if (const ui::ListItem* row = list->Find(TreeListFunctions::KeyOf(id)))
    return row->Text() + " \"" + row->SubItem(1) + "\"";
  return std::to_string(id);
}

}  // namespace

frmCalc::frmCalc() : ui::Form(kName) {
  setWindowTitle("Start calculation - easy level");
  SetDesignClientSize(6380, 8580);
  lblCompound = MakeLabel("lblCompound", "Compound", this);
  lvCompounds = MakeList("lvCompounds", "Select one compound", 6527, this);
  cmdCompounds = MakeButton("cmdCompounds", "View details..", "View details, to edit select menu edit - compound list", this);
  lblEmission = MakeLabel("lblEmission", "Emission", this);
  lvEmissions = MakeList("lvEmissions", "Select an emission scenario", 6527, this);
  cmdEmissions = MakeButton("cmdEmissions", "View details ..", "View details, to edit select menu edit - emission list", this);
  Label1 = MakeLabel("Label1", "Estuary", this);
  lvEstuary = MakeList("lvEstuary", "Select an estuary", 6526, this);
  cmdEstuary = MakeButton("cmdEstuary", "View details..", "View details, to edit select menu edit - estuary list", this);
  cmdRun = MakeButton("cmdRun", "Run", "Run calculation", this);
  cmdCancel = MakeButton("cmdCancel", "Cancel", nullptr, this);
  // A screen reader names each list by what it lists.
  lvCompounds->setAccessibleName("Compounds");
  lvEmissions->setAccessibleName("Emissions");
  lvEstuary->setAccessibleName("Estuaries");

  // Three bands of label, list and button, then the run and cancel buttons.
  const double width = 6140;
  double top = 120;
  for (auto [label, list, button] : {std::tuple{static_cast<QWidget*>(lblCompound), lvCompounds, cmdCompounds},
                                     std::tuple{static_cast<QWidget*>(lblEmission), lvEmissions, cmdEmissions},
                                     std::tuple{static_cast<QWidget*>(Label1), lvEstuary, cmdEstuary}}) {
    ui::Place(label, 120, top, 2400, 255);
    ui::Place(list, 120, top + 300, width, 1815);
    ui::Place(button, 120 + width - 1695, top + 2175, 1695, 375);
    top += 2700;
  }
  ui::Place(cmdRun, 120 + width - 2 * 1695 - 120, top + 60, 1695, 375);
  ui::Place(cmdCancel, 120 + width - 1695, top + 60, 1695, 375);

  connect(lvCompounds, &ui::ListView::ItemClick, this, [this] { lvCompounds_Click(); });
  connect(lvEmissions, &ui::ListView::ItemClick, this, [this] { lvEmissions_Click(); });
  connect(lvEstuary, &ui::ListView::ItemClick, this, [this] { lvEstuary_Click(); });
  WatchCurrentRow(lvCompounds, &frmCalc::lvCompounds_Click);
  WatchCurrentRow(lvEmissions, &frmCalc::lvEmissions_Click);
  WatchCurrentRow(lvEstuary, &frmCalc::lvEstuary_Click);
  for (ui::ListView* list : {lvCompounds, lvEmissions, lvEstuary}) list->installEventFilter(this);
  connect(lvCompounds, &ui::ListView::ColumnClick, this, [this](int c) { lvCompounds_ColumnClick(c); });
  connect(lvEmissions, &ui::ListView::ColumnClick, this, [this](int c) { lvEmissions_ColumnClick(c); });
  connect(lvEstuary, &ui::ListView::ColumnClick, this, [this](int c) { lvEstuary_ColumnClick(c); });
  connect(cmdCompounds, &QPushButton::clicked, this, [this] { cmdCompounds_Click(); });
  connect(cmdEmissions, &QPushButton::clicked, this, [this] { cmdEmissions_Click(); });
  connect(cmdEstuary, &QPushButton::clicked, this, [this] { cmdEstuary_Click(); });
  connect(cmdRun, &QPushButton::clicked, this, [this] { cmdRun_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  records::Listen(this, [this](const std::vector<records::RecordChange>& changes) { FollowChanges(changes); });
}

// ---- loading, activation, resizing, unloading ------------------------------------------------

void frmCalc::Form_Load() {
  vb::Guard(kName, "Form_Load", [&] {
    frmOpen::PlaceBesidePanel(*this);
    SetWidth(6500);
    SetHeight(9000);
    elastic_.Init(this);
    // The lists are read here: the next activation has no change to catch up with (start-up
    // raises the flags), so a list is filled once, with one message at a full list.
    RefreshCompoundList();
    gblnCompoundsChanged = false;
    PickFirstOrOpen(lvCompounds, [&] { lvCompounds_Click(); }, modTulmo::Pick::Compound, "You must first define a compound",
                    [] { Main().mnuEditCompoundsList_Click(); });
    RefreshEmissionList();
    gblnEmissionsChanged = false;
    PickFirstOrOpen(lvEmissions, [&] { lvEmissions_Click(); }, modTulmo::Pick::Emission, "You must first define an emission",
                    [] { Main().mnuEditEmissionList_Click(); });
    RefreshEstuaryList();
    gblnEstuariesChanged = false;
    PickFirstOrOpen(lvEstuary, [&] { lvEstuary_Click(); }, modTulmo::Pick::Estuary, "You must first define a estuary",
                    [] { Main().mnuEditEnvironmentList_Click(); });
    Main().SetfrmActive(nullptr);
  });
  // What changed while the loading's boxes stood is followed now.
  if (!deferred_.empty()) FollowTables(std::exchange(deferred_, {}));
}

void frmCalc::Form_Activate() {
  // A run's message boxes hand the activation back to the window: lists stay as the run found them.
  if (running_) return;
  vb::Guard(kName, "Form_Activate", [&] {
    // Another level chosen since the estuaries were listed: those of the new level, and no pick of
    // an estuary that it does not offer.
    if (estuaryLevel_ != gstrLevel) {
      RefreshEstuaryList();
      if (lvEstuary->Count() > 0) {
        ShowPick(lvEstuary, modTulmo::CalcSelection.EstuaryID, &frmCalc::lvEstuary_Click);
      } else {
        modTulmo::DropPick(modTulmo::Pick::Estuary);
        ui::MsgBox("You must first define a estuary");
        Main().mnuEditEnvironmentList_Click();
      }
    }
    cmdRun->setEnabled(true);
    if (lvCompounds->Count() == 0 || lvEmissions->Count() == 0 || lvEstuary->Count() == 0) {
      cmdRun->setEnabled(false);
      return;
    }
    // The menus are this window's before a box says that a pick went.
    EnableMenus();
    // A cap is said when the window is opened, not again at each activation that reads a list.
    const KeepFlag quiet(following_, true);
    // A reload keeps the picked ids and the current records as they are, and highlights the picks.
    // A picked record deleted in a list window that was open already raised no flag: the list is
    // read again all the same, so the pick is dropped and said, never run with.
    if (gblnCompoundsChanged || PickGone(records::RecordTable::Compounds, modTulmo::CalcSelection.CompoundID)) {
      ReloadKeepingPick(lvCompounds, modTulmo::Pick::Compound, modTulmo::CalcSelection.CompoundID,
                        &frmCalc::RefreshCompoundList, "compound");
      gblnCompoundsChanged = false;
    }
    if (gblnEmissionsChanged || PickGone(records::RecordTable::Emission, modTulmo::CalcSelection.EmissionID)) {
      ReloadKeepingPick(lvEmissions, modTulmo::Pick::Emission, modTulmo::CalcSelection.EmissionID,
                        &frmCalc::RefreshEmissionList, "emission");
      gblnEmissionsChanged = false;
    }
    if (gblnEstuariesChanged || PickGone(records::RecordTable::Environment, modTulmo::CalcSelection.EstuaryID)) {
      ReloadKeepingPick(lvEstuary, modTulmo::Pick::Estuary, modTulmo::CalcSelection.EstuaryID,
                        &frmCalc::RefreshEstuaryList, "estuary");
      gblnEstuariesChanged = false;
    }
    modTulmo::GetAdvancedDetailData(1);
    BringToFrontWhileActive();
    EnableMenus();
    ShowLevelCaption();
  });
}

void frmCalc::ShowLevelCaption() {
  if (estuaryLevel_ == "EASY")
    SetCaption("TULMO - easy level : yearly averaged , default estuaries");
  else if (estuaryLevel_ == "INTERMEDIATE")
    SetCaption("TULMO - intermediate level : seasonally averaged , default estuaries");
  else if (estuaryLevel_ == "ADVANCED")
    SetCaption("TULMO - advanced level : user defined estuaries");
}

// Activation brings the window to the front, also when the code that activated it sends it back
// before it returns (the level dialog's OK): the raise is done again once that code is through. A
// window opened or activated in between keeps the front.
void frmCalc::BringToFrontWhileActive() {
  const auto raiseWhileCurrent = [this] {
    QMdiArea* area = ui::MdiArea();
    if (!SubWindow() || !area)
      Frame()->raise();
    else if (area->currentSubWindow() == SubWindow())
      SubWindow()->raise();
  };
  raiseWhileCurrent();
  QTimer::singleShot(0, this, raiseWhileCurrent);
}

void frmCalc::Form_Resize() {
  if (!Loading()) elastic_.FormResize(this);
}

bool frmCalc::Form_QueryUnload() {
  // The run goes on inside this window: it stays until the run has ended.
  if (running_) {
    ui::Beep();
    return false;
  }
  vb::Guard(kName, "Form_QueryUnload", [&] { Main().SetfrmActive(nullptr); });
  return true;
}

// ---- pick lists -------------------------------------------------------------------------------

// A pick list reads the id and the description only (an estuary's type too, to filter by), the
// rows up to its limit; a failed reading has been reported by the table and gives no rows.
void frmCalc::RefreshCompoundList() {
  vb::Guard(kName, "RefreshCompoundsList", [&] {
    int64_t count = 0;
    const Fill fill = FillOf(records::RecordTable::Compounds);
    auto rs = records::ListRows(records::RecordTable::Compounds, {0, 1}, fill.limit, count);
    FillPickList(lvCompounds, std::move(rs), count, fill.picture, fill.limit, 9000, !following_, {});
  });
}

void frmCalc::RefreshEmissionList() {
  vb::Guard(kName, "RefreshEmissionList", [&] {
    int64_t count = 0;
    const Fill fill = FillOf(records::RecordTable::Emission);
    auto rs = records::ListRows(records::RecordTable::Emission, {0, 1}, fill.limit, count);
    FillPickList(lvEmissions, std::move(rs), count, fill.picture, fill.limit, 1000, !following_, {});
  });
}

void frmCalc::RefreshEstuaryList() {
  vb::Guard(kName, "RefreshEstuaryList", [&] {
    const std::string type = LevelType(gstrLevel);
    int64_t count = 0;
    const Fill fill = FillOf(records::RecordTable::Environment);
    auto rows = records::ListRows(records::RecordTable::Environment, {0, 1, 2}, fill.limit, count);
    FillPickList(lvEstuary, std::move(rows), count, fill.picture, fill.limit, 9000, !following_, [&](dao::Recordset& rs) {
      const vb::Variant t = rs.Fields(2);
      return !type.empty() && !t.IsNull() && vb::CStr(t) == type;
    });
    estuaryLevel_ = gstrLevel;
    // Also over an empty list: the caption names the level whose estuaries are asked for.
    ShowLevelCaption();
    // The menus are the window's in front: a list followed from behind leaves them alone.
    if (!following_) EnableMenus();
  });
}

bool frmCalc::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      if (auto* list = qobject_cast<ui::ListView*>(watched); list && !list->currentItem()) focusEntering_ = list;
      break;
    case QEvent::FocusOut:
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
      if (focusEntering_ == watched) focusEntering_ = nullptr;
      break;
    default:
      break;
  }
  return ui::Form::eventFilter(watched, event);
}

void frmCalc::WatchCurrentRow(ui::ListView* list, void (frmCalc::*pick)()) {
  connect(list, &ui::ListView::currentItemChanged, this, [this, list, pick](ui::ListItem* current, ui::ListItem*) {
    if (!current || running_) return;
    // The item view makes a row current when focus enters a list that has none (a box closing,
    // the window activated, Tab): the user chose nothing, so it stays without a current row.
    if (focusEntering_ == list && !current->isSelected()) {
      focusEntering_ = nullptr;
      Highlight(list, nullptr);
      return;
    }
    // A current row moved with Ctrl and an arrow key is not highlighted by itself.
    if (!current->isSelected()) Highlight(list, current);
    (this->*pick)();
  });
  // The current row is the pick: it keeps its highlight (Ctrl and a click would take it away).
  connect(list, &ui::ListView::itemSelectionChanged, this, [list] {
    if (ui::ListItem* current = list->currentItem(); current && list->selectedItems().isEmpty())
      Highlight(list, current);
  });
}

void frmCalc::ShowPick(ui::ListView* list, int32_t picked, void (frmCalc::*pick)()) {
  if (ui::ListItem* row = list->Find(TreeListFunctions::KeyOf(picked))) {
    Highlight(list, row);
  } else if (pick && list->Count() > 0) {
    Highlight(list, list->Item(1));
    (this->*pick)();
  }
}

void frmCalc::ReloadKeepingPick(ui::ListView* list, modTulmo::Pick pick, const int32_t& picked,
                                void (frmCalc::*reload)(), const std::string& what) {
  // The row as it was listed: once reloaded, a deleted record has nothing left to name it by.
  const std::string was = RowName(list, picked);
  (this->*reload)();
  HighlightOrDrop(list, pick, picked, what, was);
}

void frmCalc::HighlightOrDrop(ui::ListView* list, modTulmo::Pick pick, int32_t picked, const std::string& what,
                              const std::string& was) {
  if (ui::ListItem* row = list->Find(TreeListFunctions::KeyOf(picked))) {
    Highlight(list, row);
    return;
  }
  // Never another record in its place: a run would compute what the user did not choose.
  Highlight(list, nullptr);
  if (picked == 0) return;
  modTulmo::DropPick(pick);
  ui::MsgBox("The " + what + " " + was + " chosen for the calculation no longer exists. Choose " + Article(what) +
             " " + what + " in the list.");
}

// ---- following changes made elsewhere ---------------------------------------------------------

void frmCalc::FollowChanges(const std::vector<records::RecordChange>& changes) {
  if (!Loaded()) return;
  if (running_ || Loading()) {
    deferred_.insert(deferred_.end(), changes.begin(), changes.end());
    return;
  }
  FollowTables(changes);
  EnableRun();
}

void frmCalc::FollowTables(const std::vector<records::RecordChange>& changes) {
  vb::Guard(kName, "FollowChanges", [&] {
    for (records::RecordTable table :
         {records::RecordTable::Compounds, records::RecordTable::Emission, records::RecordTable::Environment})
      FollowTable(table, changes);
  });
}

frmCalc::PickList frmCalc::PickListOf(records::RecordTable table) {
  switch (table) {
    case records::RecordTable::Emission:
      return {lvEmissions, modTulmo::Pick::Emission, &modTulmo::CalcSelection.EmissionID, &frmCalc::RefreshEmissionList,
              &frmCalc::lvEmissions_Click, "emission", &gblnEmissionsChanged};
    case records::RecordTable::Environment:
      return {lvEstuary, modTulmo::Pick::Estuary, &modTulmo::CalcSelection.EstuaryID, &frmCalc::RefreshEstuaryList,
              &frmCalc::lvEstuary_Click, "estuary", &gblnEstuariesChanged};
    default:
      return {lvCompounds, modTulmo::Pick::Compound, &modTulmo::CalcSelection.CompoundID, &frmCalc::RefreshCompoundList,
              &frmCalc::lvCompounds_Click, "compound", &gblnCompoundsChanged};
  }
}

void frmCalc::FollowTable(records::RecordTable table, const std::vector<records::RecordChange>& changes,
                          bool rowByRow) {
  const auto of = [&](const records::RecordChange& c) { return c.table == table; };
  if (std::none_of(changes.begin(), changes.end(), of)) return;
  // Another level chosen and not yet shown: the activation lists its estuaries and drops the pick.
  if (table == records::RecordTable::Environment && estuaryLevel_ != gstrLevel) return;
  const auto [list, pick, picked, reload, click, what, changed] = PickListOf(table);
  const KeepFlag quiet(following_, true);
  const bool wasEmpty = list->Count() == 0;
  if (wasEmpty) {
    // The first record of an empty list is picked, as the loading picks it.
    (this->*reload)();
    if (list->Count() > 0) {
      Highlight(list, list->Item(1));
      (this->*click)();
    }
  } else {
    // One row changed costs one row read, not a refill of thousands.
    if (!rowByRow || !FollowRows(table, changes)) ReloadKeepingPick(list, pick, *picked, reload, what);
    // The picked record itself changed: it is loaded again, so the start panel names it as listed.
    const int32_t id = *picked;
    if (id != 0 && std::any_of(changes.begin(), changes.end(), [&](const records::RecordChange& c) {
          return of(c) && c.id == id && c.change == records::Change::Updated;
        }))
      (this->*click)();
  }
  // The list is as stored now: the next activation need not read it again.
  *changed = false;
}

bool frmCalc::FollowRows(records::RecordTable table, const std::vector<records::RecordChange>& changes) {
  const PickList p = PickListOf(table);
  ui::ListView* list = p.list;
  const Fill fill = FillOf(table);
  const std::string type = table == records::RecordTable::Environment ? LevelType(estuaryLevel_) : std::string();
  // The pick as it was listed: once its row is gone, nothing else names it.
  const std::string was = RowName(list, *p.picked);
  // The highest id listed: a refill lists the rows in the order of their ids, up to the limit.
  int32_t highest = -1;
  const auto highestListed = [&] {
    if (highest < 0) {
      highest = 0;
      // Keys are "KY_" and the id.
      for (int i = 1; i <= list->Count(); ++i)
        if (const std::string& key = list->Item(i)->Key(); key.size() > 3)
          highest = std::max(highest, static_cast<int32_t>(std::strtol(key.c_str() + 3, nullptr, 10)));
    }
    return highest;
  };
  bool widened = false;
  const QSignalBlocker quiet(list);
  for (const records::RecordChange& c : changes) {
    if (c.table != table) continue;
    ui::ListItem* row = list->Find(TreeListFunctions::KeyOf(c.id));
    std::unique_ptr<dao::Recordset> rs;
    if (c.change != records::Change::Deleted) rs = records::RowById(table, c.id);
    // Whether a refill would list the record: stored, and of the level for an estuary.
    bool belongs = DAOSupport::blnDataReturned(rs);
    if (belongs && !type.empty()) {
      const vb::Variant t = rs->Fields(2);
      belongs = !t.IsNull() && vb::CStr(t) == type;
    } else if (belongs && table == records::RecordTable::Environment) {
      belongs = false;
    }
    if (!belongs) {
      // A full list that loses a row takes the next one beyond its limit: only a refill knows it.
      if (!row) continue;
      if (fill.limit > 0 && list->Count() >= fill.limit) return false;
      list->Remove(row);
      continue;
    }
    TreeListFunctions::ListRow shown;
    PickRowOf(*rs, fill.picture, shown);
    if (row) {
      row->SetText(shown.text);
      row->SetSubItem(1, shown.cells[0]);
    } else {
      // A record new to the list comes at the end, where a refill puts the highest id; a full list
      // takes none. Anywhere else only a refill knows its place.
      if (c.id < highestListed()) return false;
      if (fill.limit > 0 && list->Count() >= fill.limit) continue;
      list->Add(shown.key, shown.text, shown.cells);
      highest = c.id;
    }
    widened = widened || list->fontMetrics().horizontalAdvance(QString::fromStdString(shown.cells[0])) + 24 >
                             list->columnWidth(1);
  }
  if (widened) list->FitColumnsTo(1, ui::ListView::LongText::Scroll);
  HighlightOrDrop(list, p.pick, *p.picked, p.what, was);
  return true;
}

void frmCalc::EnableRun() {
  if (running_) return;
  cmdRun->setEnabled(lvCompounds->Count() > 0 && lvEmissions->Count() > 0 && lvEstuary->Count() > 0);
}

bool frmCalc::StillThere(records::RecordTable table, int32_t id) {
  if (!PickGone(table, id)) return true;
  const PickList p = PickListOf(table);
  // The pick's own message says that its record no longer exists; any other row is said here.
  if (id != *p.picked)
    ui::MsgBox("The " + std::string(p.what) + " " + RowName(p.list, id) +
               " no longer exists: there are no details to view.");
  // Gone past the record classes (another program): what else went is known only to a refill.
  FollowTable(table, {{table, id, records::Change::Deleted}}, false);
  EnableRun();
  return false;
}

void frmCalc::lvCompounds_Click() {
  if (running_) return;
  const int32_t id = SelectedId(lvCompounds);
  modTulmo::CalcSelection.CompoundID = id;
  modTulmo::GetData(id);
}

void frmCalc::lvEmissions_Click() {
  if (running_) return;
  const int32_t id = SelectedId(lvEmissions);
  modTulmo::CalcSelection.EmissionID = id;
  modTulmo::GetEmissionData(id);
}

void frmCalc::lvEstuary_Click() {
  if (running_) return;
  const int32_t id = SelectedId(lvEstuary);
  modTulmo::CalcSelection.EstuaryID = id;
  modTulmo::GetEnvironmentData(id);
  modTulmo::CurrentRun.EnvirID = id;
}

void frmCalc::SortColumn(ui::ListView* list, int column, const char* procedure) {
  if (running_) return;
  vb::Guard(kName, procedure, [&] { list->SortOnce(column, true); });
}

void frmCalc::lvCompounds_ColumnClick(int column) { SortColumn(lvCompounds, column, "lvCompounds_ColumnClick"); }
void frmCalc::lvEmissions_ColumnClick(int column) { SortColumn(lvEmissions, column, "lvemissions_ColumnClick"); }
void frmCalc::lvEstuary_ColumnClick(int column) { SortColumn(lvEstuary, column, "lvEstuary_ColumnClick"); }

// ---- editors ------------------------------------------------------------------------------------

// A list without a selected row has no id to show: the buttons then do nothing.
void frmCalc::cmdCompounds_Click() {
  if (running_) return;
  if (lvCompounds->SelectedItem() || lvCompounds->DropHighlight()) DisplayCompRecordbyKey(SelectedId(lvCompounds));
}

void frmCalc::cmdEmissions_Click() {
  if (running_) return;
  if (lvEmissions->SelectedItem() || lvEmissions->DropHighlight()) DisplayEmisRecordbyKey(SelectedId(lvEmissions));
}

void frmCalc::cmdEstuary_Click() {
  if (running_) return;
  if (!lvEstuary->SelectedItem() && !lvEstuary->DropHighlight()) return;
  const int32_t id = SelectedId(lvEstuary);
  // A row whose record went is not made the pick.
  if (!StillThere(records::RecordTable::Environment, id)) return;
  modTulmo::CalcSelection.EstuaryID = id;
  DisplayEstRecordbyKey(id);
}

void frmCalc::OpenEditor(records::RecordTable table, const char* idProperty, int32_t id) {
  ui::Form* form = ChildForms::New(ChildForms::Kind::Editor, table);
  form->setProperty(idProperty, id);
  ui::SetProperty(form, "frmParent", QVariant::fromValue<QWidget*>(this));
  ui::SetProperty(form, "Mode", modView);
  form->Show();
}

void frmCalc::DisplayCompRecordbyKey(int32_t myCompoundID) {
  vb::Guard(kName, "DisplayRecord", [&] {
    if (!StillThere(records::RecordTable::Compounds, myCompoundID)) return;
    modTulmo::CalcSelection.CompoundID = myCompoundID;
    OpenEditor(records::RecordTable::Compounds, "Cmpid", myCompoundID);
  });
}

void frmCalc::DisplayEmisRecordbyKey(int32_t myEmisID) {
  vb::Guard(kName, "DisplayRecord", [&] {
    if (!StillThere(records::RecordTable::Emission, myEmisID)) return;
    modTulmo::CalcSelection.EmissionID = myEmisID;
    OpenEditor(records::RecordTable::Emission, "EmissionID", myEmisID);
  });
}

void frmCalc::DisplayEstRecordbyKey(int32_t myEnvironmentID) {
  vb::Guard(kName, "DisplayRecord", [&] {
    if (StillThere(records::RecordTable::Environment, myEnvironmentID))
      OpenEditor(records::RecordTable::Environment, "Id", myEnvironmentID);
  });
}

// ---- menus --------------------------------------------------------------------------------------

void frmCalc::EnableMenus() {
  vb::Guard(kName, "EnableMenus", [&] {
    // The calculation window offers no Data commands and no arranging of windows.
    MenuEnabling::SetMainMenus(MenuEnabling::Preset().With({{"mnuData", false},
                                                             {"mnuWindow", false},
                                                             {"mnuWindowTileHorizontally", false},
                                                             {"mnuWindowTileVertically", false},
                                                             {"mnuWindowCascade", false},
                                                             {"mnuWindowArrangeIcons", false}}));
  });
}

// ---- run and cancel -----------------------------------------------------------------------------

void frmCalc::SetMousePointer(int pointer) {
  mousePointer_ = pointer;
  if (pointer == 11)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

// From the press of Run until the run has ended: the window and its controls are disabled, the
// program takes no input but in message boxes (the run's pumps let none through, and the input that
// waited meanwhile is dropped at its end), and the pointer is the hourglass. Every way out of the
// run undoes it; the picks are highlighted again as the run recorded them.
class frmCalc::RunInProgress {
 public:
  explicit RunInProgress(frmCalc& window)
      : window_(window), focus_(QApplication::focusWidget()), policy_(window.focusPolicy()) {
    window_.running_ = true;
    // The controls are disabled, not the window: the window itself keeps the focus. A disabled
    // control hands the focus on along the focus chain, into another window (the start panel),
    // which would then come to the front under the run's message boxes and stay there after them.
    window_.setFocusPolicy(Qt::StrongFocus);
    if (focus_ && window_.isAncestorOf(focus_)) window_.setFocus(Qt::OtherFocusReason);
    for (QWidget* control : window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!control->isEnabled()) continue;
      control->setEnabled(false);
      disabled_.emplace_back(control);
    }
    window_.SetMousePointer(11);
  }
  ~RunInProgress() {
    DropInputQueuedDuringRun();
    window_.SetMousePointer(0);
    for (const QPointer<QWidget>& control : disabled_)
      if (control) control->setEnabled(true);
    window_.running_ = false;
    // Still in front (no result window came up): the focus goes back where the user left it.
    QMdiArea* area = ui::MdiArea();
    const bool inFront = !window_.SubWindow() || (area && area->currentSubWindow() == window_.SubWindow());
    if (inFront && focus_ && window_.isAncestorOf(focus_) && QApplication::focusWidget() == &window_)
      focus_->setFocus(Qt::OtherFocusReason);
    window_.setFocusPolicy(policy_);
    window_.ShowPick(window_.lvCompounds, modTulmo::CalcSelection.CompoundID, nullptr);
    window_.ShowPick(window_.lvEmissions, modTulmo::CalcSelection.EmissionID, nullptr);
    window_.ShowPick(window_.lvEstuary, modTulmo::CalcSelection.EstuaryID, nullptr);
    // What changed while the run went on is followed now that its picks are no longer in use.
    if (!window_.deferred_.empty()) window_.FollowChanges(std::exchange(window_.deferred_, {}));
  }
  RunInProgress(const RunInProgress&) = delete;
  RunInProgress& operator=(const RunInProgress&) = delete;

 private:
  frmCalc& window_;
  QPointer<QWidget> focus_;
  Qt::FocusPolicy policy_;
  std::vector<QPointer<QWidget>> disabled_;
};

void frmCalc::cmdRun_Click() {
  // A second press during the message runs would start a second run over the same files.
  if (running_) return;
  // A pick dropped because its record went away: nothing is computed in its place.
  for (const auto& [id, what] : {std::pair{modTulmo::CalcSelection.CompoundID, "compound"},
                                 std::pair{modTulmo::CalcSelection.EmissionID, "emission"},
                                 std::pair{modTulmo::CalcSelection.EstuaryID, "estuary"}}) {
    if (id != 0) continue;
    ui::MsgBox(std::string("Choose ") + Article(what) + " " + what + " for the calculation.");
    return;
  }
  RunInProgress run(*this);
  vb::Guard(kName, "cmdRun_Click", [] {
    int32_t runid = 0;
    if (!modTulmo::RunCalculation(&runid)) return;
    // The run is recorded (an open Run List hears of it from the records): the result window lists
    // and shows it, whichever window is active (a press through the accessibility action activates none).
    ui::Form& results = ChildForms::Global(ChildForms::Kind::Result);
    if (auto* viewer = dynamic_cast<modTulmo::RunViewer*>(&results)) viewer->ShowRun(runid);
    results.Show();
  });
}

void frmCalc::cmdCancel_Click() {
  if (running_) {
    ui::Beep();
    return;
  }
  Unload();
}

void RegisterCalcWindow() {
  ChildForms::Register("frmCalc", ChildForms::Kind::Calculation, [] { return new frmCalc(); });
}
