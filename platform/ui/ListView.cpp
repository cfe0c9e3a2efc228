// The list control's rows model and the view over it: keys, selection, sorting, fills that reach the
// view in one step, and the fitting of the flexible column.
#include "platform/ui/ListView.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <limits>
#include <numeric>

#include "platform/ui/Twips.h"
#include "runtime/VbError.h"

namespace ui {

// The rows as the view reads them. Rows past `shown` belong to an open fill: the view knows of them
// only when the fill closes.
class ListModel : public QAbstractItemModel {
 public:
  // Holds each row as an owned ListItem, with `shown` counting the leading rows the view has been
  // told of. Add appends a row and announces it at once, or, while any Filling is open, leaves it
  // unannounced until the last Filling closes and ShowAll inserts them all at once. ListItem edits
  // go through its list to the model, which signals changes only for shown rows. ListView adds a
  // key index and selection counters: steering_, input_ and program_ tell FollowSelection who
  // changed the selection. It also keeps a stable sort that moves persistent indexes, and column
  // fitting with text widths cached until rows, data, columns, font or style change.
  explicit ListModel(QObject* parent) : QAbstractItemModel(parent) {}

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
    // Rows past `shown` get no index, so rows of an open fill stay invisible to the view and to
    // IndexOf.
    if (parent.isValid() || row < 0 || row >= shown || column < 0 || column >= columnCount()) return {};
    return createIndex(row, column);
  }
  QModelIndex parent(const QModelIndex&) const override { return {}; }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shown; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(headers.size());
  }
  bool hasChildren(const QModelIndex& parent = {}) const override { return !parent.isValid() && shown > 0; }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= shown) return {};
    // index() gave this row only below `shown`, and `shown` never exceeds rows.size().
    const ListItem& item = *rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        if (column >= item.cells_.size()) return {};
        return QString::fromStdString(item.cells_[column]);
      case Qt::DecorationRole:
        // The icon is stored once in `icons` and shared by index; only the first column shows it.
        if (column == 0 && item.icon_ >= 0) return icons[static_cast<std::size_t>(item.icon_)];
        return {};
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
      return {};
    return headers[static_cast<std::size_t>(section)];
  }

  // The rows of an open fill join as one insertion: a refill is then the clear's reset and this.
  void ShowAll() {
    // With 3 rows shown and 10 held, this announces rows 3 to 9 in one insertion; when nothing is
    // pending it does nothing.
    const int all = static_cast<int>(rows.size());
    if (shown == all) return;
    beginInsertRows({}, shown, all - 1);
    shown = all;
    endInsertRows();
  }
  void AddHeader(const QString& header) {
    const int n = columnCount();
    beginInsertColumns({}, n, n);
    headers.push_back(header);
    endInsertColumns();
  }
  void ClearHeaders() {
    if (headers.empty()) return;
    beginRemoveColumns({}, 0, columnCount() - 1);
    headers.clear();
    endRemoveColumns();
  }
  // `row` must be a held position (callers pass item->row_). A row still in an open fill leaves
  // without the view being told. Renumber keeps each later row's row_ equal to its new position.
  void RemoveRow(int row) {
    const bool seen = row < shown;
    if (seen) beginRemoveRows({}, row, row);
    rows.erase(rows.begin() + row);
    Renumber(static_cast<std::size_t>(row));
    if (seen) {
      --shown;
      endRemoveRows();
    }
  }
  void ClearRows() {
    // The view is reset only if it had rows. Icons are dropped together with the rows, since no
    // row refers to them any more.
    if (shown > 0) beginResetModel();
    rows.clear();
    icons.clear();
    if (shown > 0) {
      shown = 0;
      endResetModel();
    }
  }
  void Changed(const ListItem& item, int column) {
    // A cell past the header count is stored but has no column, so nothing is signalled for it.
    if (item.row_ < shown && column < columnCount()) {
      const QModelIndex at = createIndex(item.row_, column);
      emit dataChanged(at, at);
    }
  }
  void Renumber(std::size_t from) {
    for (std::size_t i = from; i < rows.size(); ++i) rows[i]->row_ = static_cast<int>(i);
  }
  // A null icon means none (-1). Copies of the same QIcon share a cacheKey and so share one slot;
  // the list grows until ClearRows.
  int IconIndex(const QIcon& icon) {
    if (icon.isNull()) return -1;
    for (std::size_t i = 0; i < icons.size(); ++i)
      if (icons[i].cacheKey() == icon.cacheKey()) return static_cast<int>(i);
    icons.push_back(icon);
    return static_cast<int>(icons.size()) - 1;
  }

  // Stable, comparing the display texts as the item view compares them; a missing cell is empty.
  void Sort(int column, bool ascending) {
    // Case-sensitive compare goes by character codes, so "Zebra" sorts before "apple". Descending
    // swaps the operands, so equal keys keep their order either way: keys b, a, b give 1, 0, 2
    // ascending and 0, 2, 1 descending.
    if (column < 0 || column >= columnCount() || shown < 2) return;
    const auto col = static_cast<std::size_t>(column);
    std::vector<QString> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows)
      keys.push_back(col < row->cells_.size() ? QString::fromStdString(row->cells_[col]) : QString());
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (!ascending) std::swap(a, b);
      return keys[a].compare(keys[b], Qt::CaseSensitive) < 0;
    });
    // The view must hear of the change before the rows move. Persistent indexes (selection,
    // current row, chosen_) are then moved with newRow, which maps old position to new: for order
    // 1, 0, 2, newRow is 1, 0, 2.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::unique_ptr<ListItem, ListItem::Delete>> sorted;
    sorted.reserve(rows.size());
    std::vector<int> newRow(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      newRow[order[i]] = static_cast<int>(i);
      sorted.push_back(std::move(rows[order[i]]));
    }
    rows = std::move(sorted);
    Renumber(0);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
      after.push_back(createIndex(newRow[static_cast<std::size_t>(i.row())], i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

  // Owned through Delete because ListItem's destructor is private to its friends; an item keeps
  // its address while it is sorted.
  std::vector<std::unique_ptr<ListItem, ListItem::Delete>> rows;
  int shown = 0;
  std::vector<QString> headers;
  std::vector<QIcon> icons;
};

std::string ListItem::SubItem(int index) const {
  // A negative index or a never-set cell reads as empty.
  if (index < 0 || static_cast<std::size_t>(index) >= cells_.size()) return {};
  return cells_[static_cast<std::size_t>(index)];
}

void ListItem::SetSubItem(int index, const std::string& text) {
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  // Setting cell 3 of a one-cell row grows it to four, leaving cells 1 and 2 empty.
  if (i >= cells_.size()) cells_.resize(i + 1);
  cells_[i] = text;
  list_->model_->Changed(*this, index);
}

QIcon ListItem::icon(int column) const {
  // Only the first column has an icon.
  if (column != 0 || icon_ < 0) return {};
  return list_->model_->icons[static_cast<std::size_t>(icon_)];
}

void ListItem::setIcon(int column, const QIcon& icon) {
  if (column != 0) return;
  icon_ = list_->model_->IconIndex(icon);
  list_->model_->Changed(*this, 0);
}

bool ListItem::isSelected() const {
  // False for a row of an open fill, which has no index yet.
  const QModelIndex at = list_->IndexOf(this);
  return at.isValid() && list_->selectionModel()->isSelected(at);
}

void ListItem::setSelected(bool selected) {
  // Announces pending rows first so a row just added can be selected. Raising program_ marks this
  // as a program's pick, which FollowSelection leaves standing even while the list is disabled.
  list_->ShowAdded();
  const ListView::Raised program(list_->program_);
  const QModelIndex at = list_->IndexOf(this);
  if (!at.isValid()) return;
  list_->selectionModel()->select(at, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                          QItemSelectionModel::Rows);
}

ListView::ListView(const QString& name, QWidget* parent) : QTreeView(parent), model_(new ListModel(this)) {
  setObjectName(name);
  setModel(model_);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  // Header clicks become ColumnClick only; the model is not re-sorted by them. The last section
  // does not stretch because FitColumns sizes the flexible column.
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int c) { emit ColumnClick(c); });
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { emit ItemClick(ItemAt(i)); });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { emit DblClick(); });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            emit currentItemChanged(ItemAt(current), ItemAt(previous));
          });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit itemSelectionChanged(); });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListView::FollowSelection);
  // Any change of the rows or columns asks for the texts' widths again.
  auto remeasure = [this] { measured_.clear(); };
  connect(model_, &QAbstractItemModel::rowsInserted, this, remeasure);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, remeasure);
  connect(model_, &QAbstractItemModel::modelReset, this, remeasure);
  connect(model_, &QAbstractItemModel::dataChanged, this, remeasure);
  connect(model_, &QAbstractItemModel::layoutChanged, this, remeasure);
  connect(model_, &QAbstractItemModel::columnsInserted, this, remeasure);
  connect(model_, &QAbstractItemModel::columnsRemoved, this, remeasure);
}

ListView::~ListView() {
  // Nothing is told while the list goes; the view may still ask for rows and finds none.
  selectionModel()->disconnect(this);
  const QSignalBlocker quiet(this);
  Clear();
}

void ListView::FollowSelection(const QItemSelection& selected) {
  QItemSelectionModel* selection = selectionModel();
  // While the list itself steers, the change is only recorded in chosen_ below.
  if (steering_ == 0) {
    // A disabled list takes no pick from a screen reader either (its window waits for an editor
    // or a run): what it had selected stays. Its window still selects by program.
    if (!isEnabled() && input_ == 0 && program_ == 0) {
      // Raised so the re-selection below, which calls back here, only records chosen_.
      const Raised steering(steering_);
      if (chosen_.isValid())
        selection->select(chosen_, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      else
        selection->clearSelection();
      return;
    }
    // Clicks and keys move the current row and the selection together, and the windows take their
    // pick from the change of the current row (or the click). A screen reader selects a row through
    // the table interface and moves nothing else: the row it selects is then the only one selected,
    // it becomes current, and that is told as a change of the current row.
    if (selectionMode() == SingleSelection && !selected.isEmpty()) {
      // The last newly selected cell's row is the one picked.
      const QModelIndex at = model_->index(selected.indexes().back().row(), 0);
      const bool wasCurrent = selection->currentIndex().isValid() && selection->currentIndex().row() == at.row();
      const Raised steering(steering_);
      // Re-selected only when the selection is not already exactly that row, which avoids a
      // needless selectionChanged.
      if (selection->selectedRows().size() != 1 || !selection->isRowSelected(at.row()))
        selection->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      if (!wasCurrent) {
        // NoUpdate moves the current row without touching the selection; currentChanged then emits
        // currentItemChanged.
        selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
      } else if (input_ == 0) {
        // The current row, not selected until now, is chosen: told as choosing another row is. A
        // click or key has made its row current already, and told it (or tells it next, or clicks).
        emit currentItemChanged(ItemAt(at), ItemAt(at));
      }
    }
  }
  const QModelIndexList rows = selection->selectedRows();
  // A persistent index, so the recorded pick follows its row through sorts and removals.
  chosen_ = rows.isEmpty() ? QModelIndex() : rows.front();
}

void ListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // Only vertical scrolling is kept: the horizontal position is put back after the base class
  // scrolls.
  const int across = horizontalScrollBar()->value();
  QTreeView::scrollTo(index, hint);
  horizontalScrollBar()->setValue(across);
}

void ListView::FitColumnsTo(int flexColumn, LongText longText) {
  // Widths are captured only when the flexible column or the column count changes, so repeated
  // calls keep the widths from before the first fit.
  if (flex_ != flexColumn || static_cast<int>(designed_.size()) != columnCount()) {
    designed_.clear();
    for (int c = 0; c < columnCount(); ++c) designed_.push_back(columnWidth(c));
  }
  flex_ = flexColumn;
  longText_ = longText;
  FitColumns();
}

void ListView::FitColumns() {
  const int n = columnCount();
  // Nothing is done without a valid flexible column and captured widths.
  if (flex_ < 0 || flex_ >= n || static_cast<int>(designed_.size()) != n) return;
  ShowAdded();
  std::vector<int> widths(designed_);
  int fixed = 0;
  for (int c = 0; c < n; ++c) {
    if (c == flex_) continue;
    if (longText_ == LongText::Elide) {
      // With Elide, each other column takes the wider of its header and its texts.
      widths[c] = header()->sectionSizeHint(c);
      if (Count() > 0) widths[c] = std::max(widths[c], sizeHintForColumn(c));
    }
    fixed += widths[c];
  }
  // Elide example: a 500-pixel viewport and others of 100 and 150 leave a room of 250 for the
  // flexible column. If its header needs 80 it gets 250; with a room of 60 every column returns to
  // its designed width.
  const int room = viewport()->width() - fixed;
  if (longText_ == LongText::Scroll) {
    // Scroll example: with a room of 250 and texts needing 400, the column is 400 wide and a
    // scroll bar across appears.
    widths[flex_] = std::max(room, Count() > 0 ? sizeHintForColumn(flex_) : 0);
  } else if (room < header()->sectionSizeHint(flex_)) {
    widths = designed_;
  } else {
    widths[flex_] = room;
  }
  for (int c = 0; c < n; ++c) setColumnWidth(c, widths[c]);
}

namespace {
// A width no column can have, marking one not yet measured.
constexpr int kUnmeasured = std::numeric_limits<int>::min();
}

int ListView::sizeHintForColumn(int column) const {
  // Columns outside the model go to the base class uncached.
  if (column < 0 || column >= columnCount()) return QTreeView::sizeHintForColumn(column);
  // A change in the column count discards every cached width.
  if (measured_.size() != static_cast<std::size_t>(columnCount())) measured_.assign(columnCount(), kUnmeasured);
  int& width = measured_[static_cast<std::size_t>(column)];
  if (width == kUnmeasured) width = QTreeView::sizeHintForColumn(column);
  return width;
}

void ListView::changeEvent(QEvent* event) {
  // New fonts or styles change text widths.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) measured_.clear();
  QTreeView::changeEvent(event);
}

namespace {
// The input through which the view itself moves the current row and the selection together.
bool MovesBoth(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}
}  // namespace

bool ListView::viewportEvent(QEvent* event) {
  // A resized viewport refits the columns once a flexible column is set.
  if (event->type() == QEvent::Resize && flex_ >= 0) FitColumns();
  const bool input = MovesBoth(event->type());
  // A counter rather than a flag, so nested events stay balanced. Selection changes made while the
  // base class handles this input count as the view's own.
  input_ += input;
  const bool handled = QTreeView::viewportEvent(event);
  input_ -= input;
  return handled;
}

bool ListView::event(QEvent* event) {
  // Same as viewportEvent, for events reaching the widget itself, such as key presses.
  const bool input = MovesBoth(event->type());
  input_ += input;
  const bool handled = QTreeView::event(event);
  input_ -= input;
  return handled;
}

void ListView::AddColumn(const std::string& header, double widthTwips) {
  // Taken before the header is added, so it is the new column's index.
  const int n = columnCount();
  model_->AddHeader(QString::fromStdString(header));
  setColumnWidth(n, ToPixels(widthTwips));
}

void ListView::ClearColumns() { model_->ClearHeaders(); }

int ListView::columnCount() const { return model_->columnCount(); }

std::string ListView::ColumnHeader(int column) const {
  return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}

ListItem* ListView::Add(const std::string& key, const std::string& text, const std::vector<std::string>& subItems,
                        const QIcon& icon) {
  ListItem** indexed = nullptr;
  if (!key.empty()) {
    // The key is reserved before the row is built; an empty key is never indexed, so many rows may
    // have one.
    const auto [at, fresh] = keys_.try_emplace(key, nullptr);
    if (!fresh) vb::Raise(35602, "", "Key is not unique in collection");
    // References to unordered_map entries survive rehashing, so the slot is filled once the row
    // exists.
    indexed = &at->second;
  }
  std::unique_ptr<ListItem, ListItem::Delete> item(new ListItem(this, key));
  item->cells_.reserve(subItems.size() + 1);
  item->cells_.push_back(text);
  item->cells_.insert(item->cells_.end(), subItems.begin(), subItems.end());
  item->icon_ = model_->IconIndex(icon);
  // The row goes last, at the position equal to the current row count.
  item->row_ = static_cast<int>(model_->rows.size());
  ListItem* added = item.get();
  model_->rows.push_back(std::move(item));
  if (indexed) *indexed = added;
  if (filling_ == 0) ShowAdded();
  return added;
}

ListItem* ListView::Find(std::string_view key) const {
  // An empty key has no index entry: the first row without a key is found by scanning.
  if (key.empty()) {
    for (const auto& row : model_->rows)
      if (row->Key().empty()) return row.get();
    return nullptr;
  }
  const auto found = keys_.find(std::string(key));
  return found == keys_.end() ? nullptr : found->second;
}

int ListView::Count() const { return static_cast<int>(model_->rows.size()); }

ListItem* ListView::Item(int index) const {
  // Counted from 1 and including rows of an open fill: Item(1) is rows[0].
  if (index < 1 || index > Count()) vb::Raise(35600, "", "Index out of bounds");
  return model_->rows[static_cast<std::size_t>(index - 1)].get();
}

void ListView::Remove(ListItem* item) {
  // Null items and rows of another list are ignored. The item is deleted by the removal, so the
  // caller's pointer is dead afterwards.
  if (!item || item->list_ != this) return;
  const Raised program(program_);
  // The drop-highlight pointer is dropped so it never outlives its row.
  if (item == drop_) drop_ = nullptr;
  if (!item->Key().empty()) keys_.erase(item->Key());
  model_->RemoveRow(item->row_);
}

void ListView::Clear() {
  const Raised program(program_);
  drop_ = nullptr;
  keys_.clear();
  // The selection and the current row go first, told as the control always told them.
  if (selectionModel()->hasSelection() || selectionModel()->currentIndex().isValid()) selectionModel()->clear();
  // Every ListItem is deleted here; pointers to rows held elsewhere are dead afterwards.
  model_->ClearRows();
}

// Fillings nest through the counter; only the last to close announces the rows.
ListView::Filling::Filling(ListView& list) : list_(&list) { ++list.filling_; }

ListView::Filling::~Filling() { Close(); }

void ListView::Filling::Close() {
  // Close runs at most once, whether called directly or from the destructor.
  if (!list_) return;
  if (--list_->filling_ == 0) list_->ShowAdded();
  list_ = nullptr;
}

void ListView::ShowAdded() { model_->ShowAll(); }

ListItem* ListView::ItemAt(const QModelIndex& index) const {
  // Null for another model's index and for a row not yet shown.
  if (!index.isValid() || index.model() != model_ || index.row() >= model_->shown) return nullptr;
  return model_->rows[static_cast<std::size_t>(index.row())].get();
}

QModelIndex ListView::IndexOf(const ListItem* item, int column) const {
  if (!item || item->list_ != this) return {};
  return model_->index(item->row_, column);
}

ListItem* ListView::SelectedItem() const {
  // Whole rows are selected, so the first selected cell names the row.
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  return selected.isEmpty() ? nullptr : ItemAt(selected.front());
}

QList<ListItem*> ListView::selectedItems() const {
  QList<ListItem*> items;
  // One index per cell: two selected rows of three columns give six indexes, reduced here to two
  // items.
  for (const QModelIndex& i : selectionModel()->selectedIndexes())
    if (ListItem* item = ItemAt(i); item && !items.contains(item)) items.push_back(item);
  return items;
}

void ListView::clearSelection() {
  const Raised program(program_);
  QTreeView::clearSelection();
}

// Clears first; a null item leaves nothing selected.
void ListView::SetSelectedItem(ListItem* item) {
  ShowAdded();
  const Raised program(program_);
  clearSelection();
  if (item) {
    item->setSelected(true);
    setCurrentItem(item);
  }
}

ListItem* ListView::currentItem() const { return ItemAt(currentIndex()); }

void ListView::setCurrentItem(ListItem* item, int column) {
  ShowAdded();
  // The view selects the row as it makes it current; steering_ keeps FollowSelection from
  // reacting.
  const Raised steering(steering_);  // the row becomes current and selected in one step
  setCurrentIndex(IndexOf(item, column));
}

void ListView::setCurrentItem(ListItem* item, int column, QItemSelectionModel::SelectionFlags command) {
  ShowAdded();
  const Raised steering(steering_);
  selectionModel()->setCurrentIndex(IndexOf(item, column), command);
}

void ListView::scrollToItem(const ListItem* item, ScrollHint hint) {
  ShowAdded();
  if (const QModelIndex at = IndexOf(item); at.isValid()) scrollTo(at, hint);
}

QRect ListView::visualItemRect(const ListItem* item) const {
  const QModelIndex at = IndexOf(item);
  if (!at.isValid()) return {};
  // The whole row as far as it shows, as the tree widget gave it.
  const int first = header()->logicalIndexAt(-header()->offset());
  const int last = header()->logicalIndexAt(header()->length() - header()->offset() - 1);
  return visualRect(at.sibling(at.row(), first)) | visualRect(at.sibling(at.row(), last));
}

// Only stored; Remove and Clear reset it when its row goes.
void ListView::SetDropHighlight(ListItem* item) { drop_ = item; }

void ListView::SortOnce(int column, bool ascending) {
  ShowAdded();
  // The indicator is drawn but sorting stays off, so rows added later go at the end.
  const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
  header()->setSortIndicator(column, order);
  model_->Sort(column, ascending);
}

}  // namespace ui
