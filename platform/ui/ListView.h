// A list control: a QTreeView over a model of plain rows, with the row keys, selection and
// drop-target row that the list windows and the list-selection helpers use. Sub-items are counted
// from 1, as the columns after the first.
#pragma once
#include <QIcon>
#include <QItemSelectionModel>
#include <QList>
#include <QTreeView>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

class ListView;
class ListModel;

// One row: its key, its cells as UTF-8 (read as text only when drawn) and its icon. The list owns
// it; a row stays at its address while it is listed, whatever sorts or removals move it.
class ListItem {
 public:
  ListItem(const ListItem&) = delete;
  ListItem& operator=(const ListItem&) = delete;

  const std::string& Key() const { return key_; }
  std::string Text() const { return SubItem(0); }
  void SetText(const std::string& text) { SetSubItem(0, text); }
  std::string SubItem(int index) const;
  void SetSubItem(int index, const std::string& text);
  QIcon icon(int column) const;
  void setIcon(int column, const QIcon& icon);  // the first column shows an icon
  bool isSelected() const;
  void setSelected(bool selected);

 private:
  friend class ListView;
  friend class ListModel;
  ListItem(ListView* list, std::string key) : list_(list), key_(std::move(key)) {}
  ~ListItem() = default;
  struct Delete {
    void operator()(ListItem* item) const { delete item; }
  };

  ListView* list_;
  std::string key_;
  std::vector<std::string> cells_;  // from the first column; one past the end was never set
  int icon_ = -1;                   // into the list's icons
  int row_ = 0;                     // where the list shows it, from 0
};

class ListView : public QTreeView {
  Q_OBJECT

 public:
  explicit ListView(const QString& name, QWidget* parent = nullptr);
  ~ListView() override;

  void AddColumn(const std::string& header, double widthTwips);
  void ClearColumns();
  int columnCount() const;
  std::string ColumnHeader(int column) const;
  // A new row at the end; a key already in the list raises 35602. The row joins the view at once,
  // or, while a Filling is open, with the others of that fill.
  ListItem* Add(const std::string& key, const std::string& text, const std::vector<std::string>& subItems = {},
                const QIcon& icon = {});
  ListItem* Find(std::string_view key) const;
  int Count() const;
  ListItem* Item(int index) const;  // from 1; 35600 outside
  void Remove(ListItem* item);
  void Clear();

  // Rows added while it is open reach the view together when it closes (or at Close): one change
  // of the model for the whole fill, so the view, and a screen reader, hear of it once.
  class Filling {
   public:
    explicit Filling(ListView& list);
    ~Filling();
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;
    void Close();

   private:
    ListView* list_;
  };

  ListItem* SelectedItem() const;
  void SetSelectedItem(ListItem* item);
  void clearSelection();  // by program: also while the list is disabled
  QList<ListItem*> selectedItems() const;
  ListItem* currentItem() const;
  void setCurrentItem(ListItem* item, int column = 0);
  void setCurrentItem(ListItem* item, int column, QItemSelectionModel::SelectionFlags command);
  void scrollToItem(const ListItem* item, ScrollHint hint = EnsureVisible);
  QRect visualItemRect(const ListItem* item) const;
  ListItem* DropHighlight() const { return drop_; }
  void SetDropHighlight(ListItem* item);
  // Sorts once by the column (0 the first), leaving later rows where they are added.
  void SortOnce(int column, bool ascending = true);
  // Brings a row into view vertically only: a click on a wide column must not scroll the ids away.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  // The flexible column fills the room the others leave, so a scroll bar across shows only for a text
  // that does not fit; refitted whenever the visible area changes.
  //  Elide: the others are as wide as their whole text and the flexible one cuts its long texts;
  //         where the others alone do not fit, the designed widths stay.
  //  Scroll: the others keep their widths and the flexible one is at least as wide as its texts.
  enum class LongText { Elide, Scroll };
  void FitColumnsTo(int flexColumn, LongText longText = LongText::Elide);
  // The width the column's texts need, measured once for each change of the rows or the font: a
  // window that resizes while it opens refits its columns several times.
  int sizeHintForColumn(int column) const override;

 signals:
  void ItemClick(ui::ListItem* item);
  void DblClick();
  void ColumnClick(int column);
  // The current row moved; also told, with the row as both, when the current row that was not
  // selected is selected from outside the view's clicks and keys (a screen reader choosing it).
  void currentItemChanged(ui::ListItem* current, ui::ListItem* previous);
  void itemSelectionChanged();

 private:
  friend class ListItem;
  bool viewportEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void FitColumns();
  ListItem* ItemAt(const QModelIndex& index) const;
  QModelIndex IndexOf(const ListItem* item, int column = 0) const;
  void ShowAdded();  // the rows of an open fill join the view
  bool event(QEvent* event) override;
  // In a single-pick list a selection made from outside the view's own input (a screen reader's)
  // replaces the selection and makes its row current; a disabled list keeps its selection.
  void FollowSelection(const QItemSelection& selected);
  // While alive, the counter is raised.
  struct Raised {
    explicit Raised(int& count) : count_(count) { ++count_; }
    ~Raised() { --count_; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;
    int& count_;
  };

  ListModel* model_;
  std::unordered_map<std::string, ListItem*> keys_;  // every row with a key, by its key
  int filling_ = 0;                                   // open Fillings
  int steering_ = 0;  // the list itself moves the current row and the selection
  int input_ = 0;     // the view handles a click or a key
  int program_ = 0;   // a window selects through the list's own operations
  QPersistentModelIndex chosen_;  // the row selected, as the list last took it

  ListItem* drop_ = nullptr;
  int flex_ = -1;
  LongText longText_ = LongText::Elide;
  std::vector<int> designed_;  // widths before the first fit
  mutable std::vector<int> measured_;  // by column; kUnmeasured until asked for
};

}  // namespace ui
