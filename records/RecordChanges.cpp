// The changes of the records, collected as they are made and handed to the listeners from the
// event loop.
#include "records/RecordChanges.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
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

bool scheduled = false;

bool InTransaction() { return gDatabase && gDatabase->IsOpen() && gDatabase->InTransaction(); }

// A modal box or dialog stands, with its own event loop.
bool BoxStands() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

// A row added inside a transaction is there afterwards only when the transaction was committed.
bool StillThere(const RecordChange& c) {
  std::unique_ptr<dao::Recordset> rs = RowById(c.table, c.id);
  return rs && !rs->Bof() && !rs->Eof();
}

void Schedule(int msec);

void Deliver() {
  scheduled = false;
  // The transaction's outcome is not known yet: nothing of it is told before it ends.
  if (InTransaction()) {
    Schedule(10);
    return;
  }
  // Nor while a box waits for its answer: an operation that shows one per record (an import)
  // would have every window re-read its list at each box. The changes come together afterwards.
  if (BoxStands()) {
    Schedule(50);
    return;
  }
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

void Schedule(int msec) {
  if (scheduled || !QCoreApplication::instance()) return;
  scheduled = true;
  QTimer::singleShot(msec, QCoreApplication::instance(), &Deliver);
}

}  // namespace

void Listen(QObject* context, ChangeListener listener) { Listeners().push_back({context, std::move(listener)}); }

void Announce(RecordTable table, int32_t id, Change change) {
  std::erase_if(Listeners(), [](const Listener& l) { return !l.context; });
  if (Listeners().empty()) return;
  Queue().push_back({{table, id, change}, InTransaction()});
  Schedule(0);
}

}  // namespace records
