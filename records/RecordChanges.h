// Who keeps a view of a table's records (a pick list, a list window) hears of every record added,
// updated or deleted through the record classes, whichever window made the change, so that the
// view follows the data and not the order in which windows are activated.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "records/RecordTables.h"

class QObject;

namespace records {

enum class Change { Added, Updated, Deleted };

struct RecordChange {
  RecordTable table;
  int32_t id;
  Change change;
  bool operator==(const RecordChange&) const = default;
};

using ChangeListener = std::function<void(const std::vector<RecordChange>&)>;

// Calls `listener` with the changes made since the last call, in the order they were made, until
// `context` is destroyed. The changes arrive from the event loop, once the code that made them has
// returned to it: a window never reloads in the middle of another window's operation. A change
// made inside a transaction arrives only after the transaction has ended, and a row added there
// only when the transaction was committed.
void Listen(QObject* context, ChangeListener listener);

// Told by the record classes after a statement changed a row.
void Announce(RecordTable table, int32_t id, Change change);

// Changes are not told while a box stands (a modal box or dialog, with its own event loop): an
// operation that asks once per record (an import) would have every window re-read its list at each
// box. The shell says how to know that one stands, and tells BoxesClosed() when the last has closed;
// the changes then come together.
void HoldWhileBoxStands(std::function<bool()> boxStands);
void BoxesClosed();

// True while changes are on their way to the listeners: the event loop tells them next.
bool ChangesDue();

}  // namespace records
