// The list control as its windows use it: rows by key and by index, what a row shows, sorting by a
// column, a selection put back by key after a refill, and the mouse and keyboard on its rows.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>
#include <string>
#include <vector>

#include "platform/ui/ListView.h"
#include "runtime/VbError.h"
#include "tests/support/WindowSystemInput.h"

namespace {

// Keys of the rows in the order the list shows them.
std::vector<std::string> Keys(const ui::ListView& list) {
  std::vector<std::string> keys;
  for (int i = 1; i <= list.Count(); ++i) keys.push_back(list.Item(i)->Key());
  return keys;
}

// What the view draws in a cell (row from 0).
QString Drawn(const ui::ListView& list, int row, int column) {
  return list.model()->index(row, column).data(Qt::DisplayRole).toString();
}

// The rows the selection model holds, from 0.
std::vector<int> SelectedRows(const ui::ListView& list) {
  std::vector<int> rows;
  for (const QModelIndex& i : list.selectionModel()->selectedRows()) rows.push_back(i.row());
  return rows;
}

QIcon RowIcon() {
  QPixmap p(16, 16);
  p.fill(Qt::darkGreen);
  return QIcon(p);
}

ui::ListView* TwoColumns(QWidget* parent = nullptr) {
  auto* list = new ui::ListView("lvw", parent);
  list->AddColumn("Id", 900);
  list->AddColumn("Description", 3000);
  return list;
}

TEST(ListView, RowsAreReachedByIndexAndKeyAndShowTheirCellsAndIcon) {
  std::unique_ptr<ui::ListView> list(TwoColumns());
  list->Add("KY_1", "1", {"one"}, RowIcon());
  list->Add("KY_2", "2", {"twee \xC3\xA9\xC3\xA9n"});  // UTF-8 is shown as its characters
  list->Add("KY_3", "3");
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(Keys(*list), (std::vector<std::string>{"KY_1", "KY_2", "KY_3"}));
  EXPECT_EQ(list->Item(2), list->Find("KY_2"));
  EXPECT_EQ(list->Item(2)->SubItem(1), "twee \xC3\xA9\xC3\xA9n");
  EXPECT_EQ(Drawn(*list, 1, 1), QString::fromUtf8("twee \xC3\xA9\xC3\xA9n"));
  EXPECT_EQ(list->model()->rowCount(), 3);
  EXPECT_FALSE(list->Find("KY_1")->icon(0).isNull());
  EXPECT_TRUE(list->model()->index(0, 1).data(Qt::DecorationRole).isNull());  // the icon is in the first column only
  EXPECT_TRUE(list->Find("KY_2")->icon(0).isNull());

  // A cell changed after the row joined shows at once.
  list->Find("KY_3")->SetText("three");
  list->Find("KY_3")->SetSubItem(1, "drei");
  EXPECT_EQ(Drawn(*list, 2, 0), "three");
  EXPECT_EQ(Drawn(*list, 2, 1), "drei");
  EXPECT_EQ(list->Find("KY_3")->Text(), "three");

  for (int outside : {0, 4, -1}) {
    try {
      list->Item(outside);
      ADD_FAILURE() << outside;
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.number, 35600) << outside;
    }
  }
  try {
    list->Add("KY_2", "again");
    ADD_FAILURE();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.number, 35602);
  }
  EXPECT_EQ(list->Count(), 3);  // the refused row is not listed
  EXPECT_EQ(list->model()->rowCount(), 3);

  list->Remove(list->Find("KY_2"));
  EXPECT_EQ(Keys(*list), (std::vector<std::string>{"KY_1", "KY_3"}));
  EXPECT_EQ(Drawn(*list, 1, 0), "three");
  EXPECT_EQ(list->Item(2)->Key(), "KY_3");
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->model()->rowCount(), 0);
  EXPECT_EQ(list->Find("KY_1"), nullptr);
}

// Sorting compares the column's texts as the characters' codes (capitals before small letters, "10"
// before "9"), keeps rows of equal text in their order either way, and takes a row without a cell
// in the column for one with an empty cell.
TEST(ListView, SortingByAColumnIsStableInBothDirectionsAndTakesAMissingCellAsEmpty) {
  struct Row {
    const char* key;
    const char* text;
    std::vector<std::string> cells;
  };
  const std::vector<Row> rows = {
      {"KY_1", "b", {"10"}}, {"KY_2", "B", {"9"}}, {"KY_3", "a", {""}}, {"KY_4", "b", {}}, {"KY_5", "a", {"9"}},
  };
  const struct {
    int column;
    bool ascending;
    std::vector<std::string> keys;
  } cases[] = {
      {0, true, {"KY_2", "KY_3", "KY_5", "KY_1", "KY_4"}},
      {0, false, {"KY_1", "KY_4", "KY_3", "KY_5", "KY_2"}},
      {1, true, {"KY_3", "KY_4", "KY_1", "KY_2", "KY_5"}},
      {1, false, {"KY_2", "KY_5", "KY_1", "KY_3", "KY_4"}},
  };
  for (const auto& c : cases) {
    const std::string context = "column " + std::to_string(c.column) + (c.ascending ? " up" : " down");
    std::unique_ptr<ui::ListView> list(TwoColumns());
    for (const Row& r : rows) list->Add(r.key, r.text, r.cells);
    list->SortOnce(c.column, c.ascending);
    EXPECT_EQ(Keys(*list), c.keys) << context;
    for (int i = 0; i < list->Count(); ++i)
      EXPECT_EQ(Drawn(*list, i, 0).toStdString(), list->Item(i + 1)->Text()) << context;
    EXPECT_EQ(list->header()->sortIndicatorSection(), c.column) << context;
  }
}

// A sort moves the selection with its row; a row added later joins at the end, unsorted.
TEST(ListView, TheSelectionFollowsItsRowThroughASortAndLaterRowsJoinAtTheEnd) {
  std::unique_ptr<ui::ListView> list(TwoColumns());
  for (const char* t : {"d", "b", "c", "a"}) list->Add(std::string("KY_") + t, t);
  list->SetSelectedItem(list->Find("KY_c"));
  list->SortOnce(0, true);
  EXPECT_EQ(list->SelectedItem(), list->Find("KY_c"));
  EXPECT_EQ(list->currentItem(), list->Find("KY_c"));
  EXPECT_EQ(SelectedRows(*list), std::vector<int>{2});
  list->Add("KY_0", "0");
  EXPECT_EQ(Keys(*list), (std::vector<std::string>{"KY_a", "KY_b", "KY_c", "KY_d", "KY_0"}));
  EXPECT_EQ(SelectedRows(*list), std::vector<int>{2});
}

// A screen reader selects a row through the table's accessibility interface, by the table's row
// selection or by a cell's toggle; neither moves the current row by itself. In a single-pick list
// the selection then holds that one row, the row is current, and the change is told as a change of
// the current row, the notification the windows take a pick from.
TEST(ListView, AnAccessibilitySelectionIsTheOneSelectedAndCurrentRowAndIsTold) {
  enum class Way { SelectRow, AddRowSelection, ToggleCell };
  const struct {
    const char* what;
    Way way;
    int before;  // the row selected and current before, from 0; -1 none
    bool currentOnly;  // the row before is current but not selected
    int row;     // the row selected by the screen reader
  } cases[] = {
      {"select a row over another", Way::SelectRow, 1, false, 3},
      {"select a row with none before", Way::SelectRow, -1, false, 2},
      {"select the current row that was not selected", Way::SelectRow, 2, true, 2},
      {"add a row to the selection", Way::AddRowSelection, 0, false, 3},
      {"toggle a cell of the second column", Way::ToggleCell, 1, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<ui::ListView> list(TwoColumns());
    for (int id = 1; id <= 5; ++id) list->Add("KY_" + std::to_string(id), std::to_string(id), {"row"});
    list->show();  // the accessibility interface reaches the rows that are laid out
    QApplication::processEvents();
    list->setCurrentItem(nullptr);
    if (c.before >= 0) {
      if (c.currentOnly)
        list->setCurrentItem(list->Item(c.before + 1), 0, QItemSelectionModel::NoUpdate);
      else
        list->SetSelectedItem(list->Item(c.before + 1));
    }
    QObject context;
    std::vector<std::string> told;
    QObject::connect(list.get(), &ui::ListView::currentItemChanged, &context, [&](ui::ListItem* current, auto*) {
      told.push_back(current ? current->Key() : "none");
    });

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list.get());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    switch (c.way) {
      case Way::SelectRow:
      case Way::AddRowSelection:  // the screen reader's "add row selection" is this call
        EXPECT_TRUE(table->tableInterface()->selectRow(c.row));
        break;
      case Way::ToggleCell: {
        QAccessibleInterface* cell = table->tableInterface()->cellAt(c.row, 1);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->actionInterface(), nullptr);
        cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        break;
      }
    }
    const std::string key = "KY_" + std::to_string(c.row + 1);
    EXPECT_EQ(SelectedRows(*list), std::vector<int>{c.row});
    EXPECT_EQ(table->tableInterface()->selectedRowCount(), 1);
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->Key(), key);
    EXPECT_EQ(list->SelectedItem(), list->currentItem());
    EXPECT_EQ(told, std::vector<std::string>{key});
  }
}

// A disabled list (its window waits for an editor or a run) takes no pick from a screen reader:
// the row selected and current stays, and nothing is told; its window still selects by program.
TEST(ListView, ADisabledListKeepsItsSelectionAgainstAScreenReaderButNotAgainstItsWindow) {
  std::unique_ptr<ui::ListView> list(TwoColumns());
  for (int id = 1; id <= 5; ++id) list->Add("KY_" + std::to_string(id), std::to_string(id), {"row"});
  list->show();
  QApplication::processEvents();
  list->SetSelectedItem(list->Item(2));
  list->setEnabled(false);
  QObject context;
  int told = 0;
  QObject::connect(list.get(), &ui::ListView::currentItemChanged, &context, [&] { ++told; });
  QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(list.get())->tableInterface();
  table->selectRow(3);
  table->cellAt(4, 1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(SelectedRows(*list), std::vector<int>{1});
  EXPECT_EQ(list->currentItem(), list->Item(2));
  EXPECT_EQ(told, 0);

  list->SetSelectedItem(list->Item(4));
  EXPECT_EQ(SelectedRows(*list), std::vector<int>{3});
  EXPECT_EQ(list->currentItem(), list->Item(4));
  list->clearSelection();
  EXPECT_TRUE(SelectedRows(*list).empty());
  table->selectRow(1);
  EXPECT_TRUE(SelectedRows(*list).empty());
  list->setEnabled(true);
  table->selectRow(1);
  EXPECT_EQ(SelectedRows(*list), std::vector<int>{1});
  EXPECT_EQ(list->currentItem(), list->Item(2));
}

// The windows refill a list and put the pick back by its key: the row of that key is selected and
// current, and one selection and one current change are told.
TEST(ListView, ASelectionIsPutBackByKeyAfterARefill) {
  std::unique_ptr<ui::ListView> list(TwoColumns());
  QObject context;
  std::vector<std::string> currents;
  int selectionChanges = 0;
  QObject::connect(list.get(), &ui::ListView::currentItemChanged, &context, [&](auto* current, auto*) {
    currents.push_back(current ? static_cast<ui::ListItem*>(current)->Key() : "none");
  });
  QObject::connect(list.get(), &ui::ListView::itemSelectionChanged, &context, [&] { ++selectionChanges; });
  auto fill = [&](std::vector<int> ids) {
    list->Clear();
    for (int id : ids) list->Add("KY_" + std::to_string(id), std::to_string(id), {"row " + std::to_string(id)});
  };
  fill({1, 2, 3});
  list->SetSelectedItem(list->Find("KY_2"));
  EXPECT_EQ(currents, std::vector<std::string>{"KY_2"});
  const std::string picked = list->SelectedItem()->Key();

  currents.clear();
  selectionChanges = 0;
  fill({4, 3, 2, 1});
  EXPECT_EQ(list->SelectedItem(), nullptr);
  EXPECT_EQ(currents, std::vector<std::string>{"none"});  // the clear told that no row is current
  EXPECT_EQ(selectionChanges, 1);
  list->SetSelectedItem(list->Find(picked));
  ASSERT_NE(list->SelectedItem(), nullptr);
  EXPECT_EQ(list->SelectedItem()->Key(), "KY_2");
  EXPECT_EQ(list->currentItem(), list->SelectedItem());
  EXPECT_TRUE(list->SelectedItem()->isSelected());
  EXPECT_EQ(SelectedRows(*list), std::vector<int>{2});
  ASSERT_FALSE(currents.empty());
  EXPECT_EQ(currents.back(), "KY_2");
  EXPECT_GE(selectionChanges, 2);

  // The key gone from the refill: nothing to put back, and nothing stays selected.
  fill({1, 3});
  EXPECT_EQ(list->Find(picked), nullptr);
  list->SetSelectedItem(list->Find(picked));
  EXPECT_EQ(list->SelectedItem(), nullptr);
  EXPECT_TRUE(SelectedRows(*list).empty());
}

// A fill reaches the view as one change of the model however many rows it holds (the view tells a
// screen reader once per change); until it closes the list knows the rows by key and index while the
// view shows none of them.
TEST(ListView, AFillIsOneChangeOfTheModelAndItsRowsShowWhenItCloses) {
  QWidget window;
  auto* list = TwoColumns(&window);
  window.show();
  QApplication::processEvents();
  std::vector<std::string> changes;
  QObject context;
  QAbstractItemModel* model = list->model();
  QObject::connect(model, &QAbstractItemModel::rowsInserted, &context, [&](const QModelIndex&, int first, int last) {
    changes.push_back("insert " + std::to_string(first) + "-" + std::to_string(last));
  });
  QObject::connect(model, &QAbstractItemModel::modelReset, &context, [&] { changes.push_back("reset"); });
  for (int pass = 0; pass < 2; ++pass) {
    changes.clear();
    list->Clear();
    {
      ui::ListView::Filling filling(*list);
      for (int i = 1; i <= 2000; ++i) list->Add("KY_" + std::to_string(i), std::to_string(i), {"row"});
      EXPECT_EQ(list->Count(), 2000);
      EXPECT_EQ(list->Find("KY_1500")->Text(), "1500");
      EXPECT_EQ(model->rowCount(), 0);
    }
    EXPECT_EQ(model->rowCount(), 2000);
    EXPECT_EQ(Drawn(*list, 1999, 1), "row");
    if (pass == 0) {
      EXPECT_EQ(changes, std::vector<std::string>{"insert 0-1999"});
    } else {
      EXPECT_EQ(changes, (std::vector<std::string>{"reset", "insert 0-1999"}));
    }
  }
  // A row picked while a fill is open brings the fill's rows into view first.
  {
    ui::ListView::Filling filling(*list);
    list->Add("KY_late", "late");
    list->SetSelectedItem(list->Find("KY_late"));
    EXPECT_EQ(model->rowCount(), 2001);
    EXPECT_EQ(SelectedRows(*list), std::vector<int>{2000});
  }
}

// The widths of the texts are kept between fits, and asked for again on every change that can
// alter them: a longer or shorter text, a removed row, a sort, a bigger font.
TEST(ListView, TheTextsWidthFollowsEveryChangeOfTheRowsAndTheFont) {
  QWidget window;
  auto* list = TwoColumns(&window);
  list->setGeometry(0, 0, 300, 200);
  window.show();
  auto need = [&] { return static_cast<QAbstractItemView*>(list)->sizeHintForColumn(1); };
  list->Add("KY_1", "1", {"short"});
  const int shortText = need();
  ui::ListItem* row = list->Add("KY_2", "2", {"a text very much longer than the first one"});
  const int longText = need();
  EXPECT_GT(longText, shortText);
  row->SetSubItem(1, "short");
  EXPECT_EQ(need(), shortText);
  row->SetSubItem(1, "a text very much longer than the first one");
  EXPECT_EQ(need(), longText);
  list->SortOnce(1);
  EXPECT_EQ(need(), longText);
  list->Remove(row);
  EXPECT_EQ(need(), shortText);
  QFont bigger = list->font();
  bigger.setPointSizeF(bigger.pointSizeF() * 2);
  list->setFont(bigger);
  EXPECT_GT(need(), shortText);
  list->FitColumnsTo(1, ui::ListView::LongText::Scroll);
  EXPECT_GE(list->columnWidth(1), need());
}

class ShownList : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(400, 300);
    list = TwoColumns(&window);
    list->setGeometry(0, 0, 400, 300);
    for (int i = 1; i <= 60; ++i) {
      const char* fruit[] = {"apple", "banana", "cherry", "cabbage"};
      list->Add("KY_" + std::to_string(i), std::to_string(i), {fruit[i % 4]}, RowIcon());
    }
    QObject::connect(list, &ui::ListView::ItemClick, &context,
                     [this](ui::ListItem* item) { clicked.push_back(item ? item->Key() : "none"); });
    QObject::connect(list, &ui::ListView::DblClick, &context, [this] { ++doubleClicks; });
    QObject::connect(list, &ui::ListView::ColumnClick, &context, [this](int c) { columns.push_back(c); });
    window.show();
    window.activateWindow();
    list->setFocus();
    QApplication::processEvents();
  }
  QPoint RowCentre(int index) const { return list->visualItemRect(list->Item(index)).center(); }
  std::string Current() const {
    const auto* current = static_cast<const ui::ListItem*>(list->currentItem());
    return current ? current->Key() : "none";
  }
  std::string Selected() const { return list->SelectedItem() ? list->SelectedItem()->Key() : "none"; }

  QWidget window;
  ui::ListView* list = nullptr;
  QObject context;
  std::vector<std::string> clicked;
  std::vector<int> columns;
  int doubleClicks = 0;
};

TEST_F(ShownList, AClickSelectsTheRowUnderTheMouseAndTellsWhichRow) {
  ASSERT_TRUE(testsupport::QueueClick(list->viewport(), RowCentre(3)));
  QApplication::processEvents();
  EXPECT_EQ(clicked, std::vector<std::string>{"KY_3"});
  EXPECT_EQ(Selected(), "KY_3");
  EXPECT_EQ(Current(), "KY_3");

  ASSERT_TRUE(testsupport::QueueClick(list->viewport(), RowCentre(5)));
  ASSERT_TRUE(testsupport::QueueClick(list->viewport(), RowCentre(5)));
  QApplication::processEvents();
  EXPECT_EQ(Selected(), "KY_5");
  EXPECT_EQ(doubleClicks, 1);

  const QHeaderView* header = list->header();
  ASSERT_TRUE(testsupport::QueueClick(list->header()->viewport(),
                                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2)));
  QApplication::processEvents();
  EXPECT_EQ(columns, std::vector<int>{1});
  EXPECT_EQ(Keys(*list).front(), "KY_1");  // a column click alone leaves the order to the window
}

// Arrow keys, Page Down, Home, End and a typed letter move the current row, and the selection
// with it, through the rows as the list shows them.
TEST_F(ShownList, KeysMoveTheSelectionThroughTheRowsAsShown) {
  list->SortOnce(0, true);  // "1", "10" to "19", "2", "20" to "29", "3", ...
  list->SetSelectedItem(list->Item(1));
  const struct {
    int key;
    const char* text;
    int row;  // where the current row is after the key, from 1
  } steps[] = {
      {Qt::Key_Down, "", 2},  {Qt::Key_Down, "", 3},     {Qt::Key_Up, "", 2},    {Qt::Key_End, "", 60},
      {Qt::Key_Home, "", 1},  {Qt::Key_3, "3", 23},      {Qt::Key_PageDown, "", 0},
  };
  for (const auto& s : steps) {
    const int before = list->currentIndex().row() + 1;
    testsupport::QueueKey(list, s.key, Qt::NoModifier, s.text);
    QApplication::processEvents();
    ASSERT_NE(list->currentItem(), nullptr) << s.key;
    const int now = list->currentIndex().row() + 1;
    if (s.row) {
      EXPECT_EQ(now, s.row) << s.key;
    } else {
      EXPECT_GT(now, before + 1) << "a page down moves by more than a row";
    }
    EXPECT_EQ(Current(), list->Item(now)->Key()) << s.key;
    EXPECT_EQ(Selected(), Current()) << s.key;
  }
  EXPECT_EQ(list->Item(23)->Text(), "3");
}

// A click or a key moves the current row and the selection in one step, told once as a change of
// the current row; a click on the current row that was not selected is told by the click alone.
TEST_F(ShownList, AClickOrAKeyTellsTheChangeOfTheCurrentRowOnce) {
  std::vector<std::string> told;
  QObject::connect(list, &ui::ListView::currentItemChanged, &context,
                   [&](ui::ListItem* current, ui::ListItem*) { told.push_back(current ? current->Key() : "none"); });
  ASSERT_TRUE(testsupport::QueueClick(list->viewport(), RowCentre(3)));
  QApplication::processEvents();
  EXPECT_EQ(told, std::vector<std::string>{"KY_3"});
  testsupport::QueueKey(list, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(told, (std::vector<std::string>{"KY_3", "KY_4"}));

  list->clearSelection();
  ASSERT_EQ(Current(), "KY_4");
  told.clear();
  clicked.clear();
  ASSERT_TRUE(testsupport::QueueClick(list->viewport(), RowCentre(4)));
  QApplication::processEvents();
  EXPECT_EQ(Selected(), "KY_4");
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(clicked, std::vector<std::string>{"KY_4"});
}

}  // namespace
