// The calculation window: the user picks one compound, one emission and one estuary of the chosen
// level and starts the run. Reached through its one global instance,
// ChildForms::Global(ChildForms::Kind::Calculation).
#pragma once
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <string>
#include <vector>

#include "modelrun/StartPanel.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "records/RecordChanges.h"
#include "records/RecordTables.h"
#include "shell/ChildForms.h"
#include "shell/class_Elastic.h"

class frmCalc : public ui::Form, public ChildForms::CalculationWindow {
  Q_OBJECT

 public:
  frmCalc();

  Q_INVOKABLE void RefreshCompoundList();
  Q_INVOKABLE void RefreshEmissionList();
  Q_INVOKABLE void RefreshEstuaryList();
  Q_INVOKABLE void EnableMenus();
  Q_INVOKABLE void DisplayCompRecordbyKey(int32_t myCompoundID);
  Q_INVOKABLE void DisplayEmisRecordbyKey(int32_t myEmisID);
  Q_INVOKABLE void DisplayEstRecordbyKey(int32_t myEnvironmentID);

  // The window's events, callable as the window system would.
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Resize() override;
  bool Form_QueryUnload() override;
  void lvCompounds_Click();
  void lvEmissions_Click();
  void lvEstuary_Click();
  void lvCompounds_ColumnClick(int column);
  void lvEmissions_ColumnClick(int column);
  void lvEstuary_ColumnClick(int column);
  void cmdCompounds_Click();
  void cmdEmissions_Click();
  void cmdEstuary_Click();
  void cmdRun_Click();
  void cmdCancel_Click();

  // 11 the hourglass while a run goes on, else 0.
  int MousePointer() const { return mousePointer_; }
  // True from the press of Run until the run has ended: nothing of the window acts meanwhile.
  bool Running() const override { return running_; }

  QLabel* lblCompound;
  ui::ListView* lvCompounds;
  QPushButton* cmdCompounds;
  QLabel* lblEmission;
  ui::ListView* lvEmissions;
  QPushButton* cmdEmissions;
  QLabel* Label1;
  ui::ListView* lvEstuary;
  QPushButton* cmdEstuary;
  QPushButton* cmdRun;
  QPushButton* cmdCancel;

 private:
  class RunInProgress;
  void SetMousePointer(int pointer);
  void SortColumn(ui::ListView* list, int column, const char* procedure);
  void OpenEditor(records::RecordTable table, const char* idProperty, int32_t id);
  // A change of a list's current row, by mouse or keyboard, is a pick.
  void WatchCurrentRow(ui::ListView* list, void (frmCalc::*pick)());
  // After a reload: highlights the picked row, or (with `pick`) picks the first row when the pick is
  // not listed.
  void ShowPick(ui::ListView* list, int32_t picked, void (frmCalc::*pick)());
  // Reloads a list changed elsewhere and highlights the pick again; a pick whose record went away
  // is dropped (the id becomes 0, the start panel names none), and the user learns which record it was.
  void ReloadKeepingPick(ui::ListView* list, modTulmo::Pick pick, const int32_t& picked, void (frmCalc::*reload)(),
                         const std::string& what);
  // Highlights the picked row; a pick no longer listed is dropped and said, named as it was listed (`was`).
  void HighlightOrDrop(ui::ListView* list, modTulmo::Pick pick, int32_t picked, const std::string& what,
                       const std::string& was);
  // Compounds, emissions and estuaries changed elsewhere (a list, an editor, the import): the lists
  // follow at once, keeping the picks that are still there. While a run or the loading goes on the
  // changes wait for its end: a run computes the picks it started with.
  void FollowChanges(const std::vector<records::RecordChange>& changes);
  void FollowTables(const std::vector<records::RecordChange>& changes);
  // One of the three pick lists, with what belongs to it.
  struct PickList {
    ui::ListView* list;
    modTulmo::Pick pick;
    int32_t* picked;  // in CalcSelection
    void (frmCalc::*reload)();
    void (frmCalc::*click)();
    const char* what;
    bool* changed;  // the table's "changed" flag, read at activation
  };
  PickList PickListOf(records::RecordTable table);
  // `rowByRow` false: the list is read again whatever changed.
  void FollowTable(records::RecordTable table, const std::vector<records::RecordChange>& changes,
                   bool rowByRow = true);
  // Follows the changed rows one by one, as a refill would list them: a record added comes at the
  // end (its id is the highest), one updated takes its new text in place, one deleted goes, and a
  // pick that went is dropped and said. False where only a refill knows what the list holds then
  // (a full list that loses a row, a record whose place is not the end).
  bool FollowRows(records::RecordTable table, const std::vector<records::RecordChange>& changes);
  // False, after saying so, when the record of a row went since the list was read; the list then
  // follows.
  bool StillThere(records::RecordTable table, int32_t id);
  // Run is offered while every list has a row.
  void EnableRun();
  // The caption of the level whose estuaries the window lists.
  void ShowLevelCaption();
  void BringToFrontWhileActive();
  // Focus that enters a list without a current row makes no row current: that is no pick.
  bool eventFilter(QObject* watched, QEvent* event) override;

  class_Elastic elastic_;
  int mousePointer_ = 0;
  bool running_ = false;
  // The level whose estuaries lvEstuary holds.
  std::string estuaryLevel_;
  // The list that focus is entering while it has no current row, until a key is pressed in it.
  QObject* focusEntering_ = nullptr;
  // Changes met while the window could not follow them.
  std::vector<records::RecordChange> deferred_;
  // True while a list follows a change or is read again at activation: the window may not be in
  // front, the menus stay, and a full list's cap, said when the window was opened, is not said again.
  bool following_ = false;
};

// Makes the level dialog and the shell open this window as frmCalc.
void RegisterCalcWindow();
