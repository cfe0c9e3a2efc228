// The changes of the records, collected as they are made and handed to the listeners from the
// event loop: after the code that made them has returned, once no transaction is open and no box
// stands. The end of a transaction and the closing of the last box wake the delivery; nothing polls.
#include "records/RecordChanges.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <utility>

#include "platform/dao/Dao.h"
#include "services/DAOSupport.h"

namespace records {
namespace {

struct Pending {
  RecordChange change;
  bool inTransaction;  // made inside a transaction that had not ended yet
};

struct Listener {
  QPointer<QObject> context;
  ChangeListener call;
};

std::vector<Listener>& Listeners() {
  static std::vector<Listener> listeners;
  return listeners;
}

std::vector<Pending>& Queue() {
  static std::vector<Pending> queue;
  return queue;
}

std::function<bool()>& BoxWatch() {
  static std::function<bool()> standing;
  return standing;
}

bool scheduled = false;

bool InTransaction() { return gDatabase && gDatabase->IsOpen() && gDatabase->InTransaction(); }

bool BoxStands() { return BoxWatch() && BoxWatch()(); }

// The transaction's outcome is not known before it ends, and a box's own loop is no place for a
// window to re-read its list: the changes wait, and the end of either wakes them.
bool Held() { return InTransaction() || BoxStands(); }

// A row added inside a transaction is there afterwards only when the transaction was committed.
bool StillThere(const RecordChange& c) {
  std::unique_ptr<dao::Recordset> rs = RowById(c.table, c.id);
  return rs && !rs->Bof() && !rs->Eof();
}

void Deliver() {
  scheduled = false;
  if (Held()) return;
  std::vector<Pending> due = std::exchange(Queue(), {});
  std::vector<RecordChange> changes;
  for (const Pending& p : due)
    if (!p.inTransaction || p.change.change != Change::Added || StillThere(p.change)) changes.push_back(p.change);
  std::erase_if(Listeners(), [](const Listener& l) { return !l.context; });
  if (changes.empty()) return;
  // A listener may open a message box, whose loop delivers what is made meanwhile, or may listen
  // anew: it is called from a copy.
  const std::vector<Listener> listeners = Listeners();
  for (const Listener& l : listeners)
    if (l.context) l.call(changes);
}

// Posted, not timed: the event loop tells the changes before it waits for the user again.
void Schedule() {
  if (scheduled || Queue().empty() || Held() || !QCoreApplication::instance()) return;
  scheduled = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), &Deliver, Qt::QueuedConnection);
}

void WatchTransactions() {
  static const bool watching = [] {
    dao::SetTransactionEndHook(&Schedule);
    return true;
  }();
  (void)watching;
}

}  // namespace

void Listen(QObject* context, ChangeListener listener) {
  WatchTransactions();
  Listeners().push_back({context, std::move(listener)});
}

void Announce(RecordTable table, int32_t id, Change change) {
  std::erase_if(Listeners(), [](const Listener& l) { return !l.context; });
  if (Listeners().empty()) return;
  Queue().push_back({{table, id, change}, InTransaction()});
  Schedule();
}

void HoldWhileBoxStands(std::function<bool()> boxStands) { BoxWatch() = std::move(boxStands); }

void BoxesClosed() { Schedule(); }

bool ChangesDue() { return scheduled; }

}  // namespace records
