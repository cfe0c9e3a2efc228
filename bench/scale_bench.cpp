// Times what a user waits for in the program's own windows, on working folders built as years of use
// leave them, each figure from a posted mouse click through the event queue to the quiet window.
//
//   cd build && bin/scale_bench            10, 1,000 and 10,000 rows (a few minutes)
//   cd build && bin/scale_bench --full     adds 100,000 rows (200,000 run files; longer)
//   options: --sizes N,N,...  the row counts    --repeats N  re-openings timed per process
//            --cases C,C,...  only these measurements (runlist, cmplist, calcwin, resultwin, calc,
//                        select, cmpedit, cmpdelete, session)
//            --bin DIR  the program's build files (default: beside the bench)
//            --keep DIR  builds the working folders in DIR and keeps them; a later run with the same DIR
//                        measures those folders again (before and after a change on the same rows;
//                        100,000 rows take about 3 GB and minutes to remove)
//   Offscreen unless QT_QPA_PLATFORM says otherwise (QT_QPA_PLATFORM=xcb DISPLAY=:N times on an X display).
//
// Per size one process builds the working folder: the delivered database, then runs and compounds
// added in interleaved batches through the record classes with about 5 % deleted along the way
// (runs through Run.Delete, which takes their files too), the descriptions written as the program
// writes them (a run's from its compound, estuary, emission and date; a compound's as typed, copied
// or imported), and every stored run with its N.map and N-stat.txt, copies of one real engine run.
// Then every measurement is a fresh process on a fresh copy of that database: the program's start-up
// as main() runs it, a quiet start panel, then a click posted as the window system posts one (the
// Edit menu, the start panel's buttons, Run, a run row); the figure runs from posting the click to
// the end of the last event before the event loop stays idle for kQuietMs with the window shown.
// The first time in the process, later times (closed and opened again), and once more in a process
// with Qt's accessibility active and an update handler that reads every event as a screen reader's
// bridge does. Message boxes are answered at once (their own time is left out). An Edit and a Delete
// (answered Yes) on a compound of the Compound List that no run names, so that the whole Run table is
// asked about it, are held to their figures at the smallest size plus 20 ms; a session (the lists, an
// Edit, a Delete, the result and calculation windows and a Run) to 60 MiB of peak memory, as getrusage
// counts it. Prints each figure beside its target and the growth between sizes; asserts nothing.
//
// Internal: --build DIR ROWS (one working folder), --child CASE DIR [--a11y] (one measurement process).
#include <sys/resource.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <private/qguiapplication_p.h>

#include "app/AppWindows.h"
#include "bench/BenchSupport.h"
#include "calc/calc_run.h"
#include "lists/RecordLists.h"
#include "modelrun/modTulmo.h"
#include "platform/dao/Dao.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Global.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MsgBox.h"
#include "records/Compounds.h"
#include "records/Run.h"
#include "runtime/Variant.h"
#include "services/DAOConnect.h"
#include "services/DAOSupport.h"
#include "services/ErrorUI.h"
#include "shell/MDIMain.h"
#include "shell/SubMain.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WindowSystemInput.h"

namespace fs = std::filesystem;
using bench::Series;
using Clock = std::chrono::steady_clock;

namespace {

// How long the event loop must stay idle, with the window shown, for the window to count as quiet.
constexpr int kQuietMs = 150;
constexpr int kStartupQuietMs = 400;
constexpr double kTimeoutMs = 120000;
constexpr const char* kPristine = "pristine.db";  // the database as built; each process gets a copy
constexpr const char* kBuilt = "built.txt";       // what was built; written last, so only a whole folder has it

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "scale_bench: %s\n", what.c_str());
  std::exit(1);
}

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double PeakMiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("could not write " + p.string());
}

// The Qt message handler stays quiet: the offscreen platform's notes would bury the table.
void Silence() {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// ---- the working folder, as years of use leave it -------------------------------------------------

void Execute(const std::string& sql) { DAOSupport::gDatabase->Execute(sql); }

std::vector<std::pair<int32_t, std::string>> Pairs(const std::string& sql) {
  std::vector<std::pair<int32_t, std::string>> out;
  auto rs = DAOSupport::gDatabase->OpenRecordset(sql);
  for (; rs && !rs->Eof(); rs->MoveNext())
    out.emplace_back(vb::CLng(rs->Fields(0)), rs->Fields(1).IsNull() ? std::string() : vb::CStr(rs->Fields(1)));
  return out;
}

// The compounds' columns after the description, for copying a row under a new description.
std::string ColumnsAfterDescription() {
  for (const dao::TableLayout& t : dao::ScenarioLayout()) {
    if (t.name != "Compounds") continue;
    std::string s;
    for (std::size_t c = 2; c < t.columns.size(); ++c) s += ", " + t.columns[c];
    return s;
  }
  Fail("the schema has no Compounds table");
}

// One run of the built engine on the delivered default records: its map, and the statistics listing
// that the program writes when it reads that map.
std::pair<std::string, std::string> EngineRunFiles(const fs::path& bin) {
  using namespace modTulmo;
  if (!(GetData(1) && GetEmissionData(1) && GetAdvancedDetailData(1) && CreateGrid(1) && PrintCorvixInputFile()))
    Fail("the engine input set could not be written");
  if (bench::TimeProcess(bin / "corvix1", {"pirsel.inp", "-np"}) < 0 || bench::TimeProcess(bin / "tulmo", {"pirsel"}) < 0)
    Fail("an engine step failed; see pirsel.lst");
  // Read as run 0, a number no stored run has, so that the listing is the program's own.
  fs::copy_file("tulmo.map", "0.map", fs::copy_options::overwrite_existing);
  if (!ReadMap(0) || !fs::exists("0-stat.txt")) Fail("the engine's map could not be read");
  std::pair<std::string, std::string> files{bench::ReadText("0.map"), bench::ReadText("0-stat.txt")};
  for (const char* f : {"0.map", "0-stat.txt", "tulmo.map"}) fs::remove(f);
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().extension() == ".wrk") fs::remove(e.path());
  return files;
}

// The working folder with `rows` runs and `rows` compounds. Deterministic for a size.
int Build(const fs::path& dir, int rows, const fs::path& bin) {
  const fs::path delivered = bin / "tulmo-final.db";
  for (const fs::path& p : {bin / "corvix1", bin / "tulmo", delivered})
    if (!fs::exists(p)) Fail(p.string() + " not found");
  fs::create_directories(dir);
  fs::current_path(dir);
  fs::copy_file(delivered, "tulmo-final.db", fs::copy_options::overwrite_existing);

  int argc = 1;
  char name[] = "scale_bench";
  char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Silence();
  QApplication app(argc, argv);
  ErrorUI::Install();
  ui::MsgBoxRecorder boxes;
  AppWindows::RegisterWindows();
  DAOConnect connect;
  if (!connect.OpenDatabase("tulmo-final.db")) Fail("the database could not be opened");
  // Named, not bound: clang 14 lets no lambda capture a structured binding.
  const std::pair<std::string, std::string> runFiles = EngineRunFiles(bin);
  const std::string& mapBytes = runFiles.first;
  const std::string& statBytes = runFiles.second;

  const auto estuaries = Pairs("SELECT ID, Description FROM Environment ORDER BY ID");
  const auto emissions = Pairs("SELECT EmissionID, Description FROM Emission ORDER BY EmissionID");
  auto compounds = Pairs("SELECT CmpID, CmpDescr FROM Compounds ORDER BY CmpID");
  if (estuaries.empty() || emissions.empty() || compounds.empty()) Fail("the delivered database lacks defaults");
  const std::size_t delivered_compounds = compounds.size();
  const std::string version = modTulmo::RunVersionText();
  const std::string copyColumns = ColumnsAfterDescription();

  // What users type for a compound of their own, and what they add to tell versions apart.
  static const char* const kNames[] = {
      "Cadmium", "Copper", "Zinc", "Mercury", "Lead", "Nickel", "Tributyltin", "Atrazine", "Diuron", "Irgarol 1051",
      "Nonylphenol", "PFOS", "PFOA", "Fluoranthene", "Anthracene", "Naphthalene", "Phenanthrene", "DEHP",
      "Chlorpyrifos", "Endosulfan", "Hexachlorobenzene", "Pentachlorophenol", "Triclosan", "Bisphenol A",
      "Carbamazepine", "Diclofenac", "Isoproturon", "Simazine", "Dieldrin", "PBDE-47"};
  static const char* const kNotes[] = {"", "", " worst case", " monitoring 2014", " low Koc", " sediment study",
                                       " v2", " new half-life", " test", " from literature", " rev. 3",
                                       " harbour scenario", " QSAR estimate", " check"};

  std::mt19937 rng(static_cast<unsigned>(rows) * 2654435761u);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

  std::vector<int32_t> runs;            // the live runs
  std::set<int32_t> usedCompounds;      // compounds that a run uses cannot be deleted
  vb::Date when = vb::DateSerial(2009, 3, 2, 9, 12, 0);
  int addedRuns = 0, addedCompounds = 0, deletedRuns = 0, deletedCompounds = 0;

  auto addCompound = [&] {
    const auto& [source, text] = compounds[chance(0.3) ? pick(delivered_compounds) : pick(compounds.size())];
    std::string descr, selected = copyColumns;
    const int kind = static_cast<int>(pick(10));
    if (kind < 4) {
      descr = text + " (copy)";  // the editor's copy, kept as it came
    } else if (kind < 6) {
      descr = text + " import";  // the compound import's suffix
    } else {
      // Typed in by the user over a copy: its own name, no CAS number known.
      std::string stem = kNames[pick(std::size(kNames))];
      descr = stem + kNotes[pick(std::size(kNotes))];
      std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::tolower(c); });
      auto swap = [&](const std::string& from, const std::string& to) {
        const std::size_t at = selected.find(from);
        if (at == std::string::npos) Fail("the Compounds table has no " + from);
        selected.replace(at, from.size(), to);
      };
      swap(", CmpName,", ", '" + DAOSupport::strQuotes(vb::Variant(stem)) + "',");
      swap(", CASnr", ", NULL");
    }
    if (descr.size() > 100) descr.resize(100);  // the editor's limit
    Execute("INSERT INTO Compounds (CmpDescr" + copyColumns + ") SELECT '" + DAOSupport::strQuotes(vb::Variant(descr)) +
            "'" + selected + " FROM Compounds WHERE CmpID = " + std::to_string(source));
    compounds.emplace_back(DAOSupport::MaxId("Compounds", "CmpID"), descr);
    ++addedCompounds;
  };
  auto addRun = [&] {
    // Mostly the compounds added lately, now and then an old one again.
    const std::size_t n = compounds.size();
    const auto& [cmpId, cmpText] = compounds[chance(0.7) ? n - 1 - pick(std::min<std::size_t>(n, 40)) : pick(n)];
    const auto& [envId, envText] = estuaries[pick(estuaries.size())];
    const auto& [emiId, emiText] = emissions[pick(emissions.size())];
    when.serial += std::uniform_real_distribution<double>(0.002, 0.12)(rng);
    const std::string date = vb::DateText(when);
    const int32_t id = ::Run().Add({.vstrRundescription = vb::Variant(cmpText + " " + envText + " " + emiText + " " + date),
                                    .vlngCorvixid = vb::Variant(int32_t{1}),
                                    .vstrTulmoversion = vb::Variant(version),
                                    .vdteRundate = vb::Variant(date),
                                    .vlngEnvirID = vb::Variant(envId),
                                    .vlngCompoundid = vb::Variant(cmpId),
                                    .vlngEmisid = vb::Variant(emiId)});
    if (id < 0) Fail("a run could not be added");
    WriteBytes(std::to_string(id) + ".map", mapBytes);
    WriteBytes(std::to_string(id) + "-stat.txt", statBytes);
    runs.push_back(id);
    usedCompounds.insert(cmpId);
    ++addedRuns;
  };
  // About one row in twenty goes again, as users tidy up what they no longer need; a compound that
  // a run uses cannot go, so another unused one is sought.
  auto tidy = [&](int newCompounds, int newRuns) {
    for (int i = 0; i < newRuns; ++i) {
      if (!chance(0.05) || runs.empty()) continue;
      const std::size_t at = pick(runs.size());
      if (!::Run().Delete(vb::Variant(runs[at]))) Fail("a run could not be deleted");
      runs[at] = runs.back();
      runs.pop_back();
      ++deletedRuns;
    }
    for (int i = 0; i < newCompounds; ++i) {
      if (!chance(0.05)) continue;
      for (int attempt = 0; attempt < 50 && compounds.size() > delivered_compounds; ++attempt) {
        const std::size_t at = delivered_compounds + pick(compounds.size() - delivered_compounds);
        if (usedCompounds.count(compounds[at].first)) continue;
        if (!Compounds().Delete(vb::Variant(compounds[at].first))) Fail("a compound could not be deleted");
        compounds.erase(compounds.begin() + static_cast<std::ptrdiff_t>(at));
        ++deletedCompounds;
        break;
      }
    }
  };

  const auto t0 = Clock::now();
  const auto size = static_cast<std::size_t>(rows);
  while (compounds.size() < size || runs.size() < size) {
    // One transaction per batch, as the database's own statements: the program keeps no workspace.
    Execute("BEGIN");
    int newCompounds = 0, newRuns = 0;
    for (int i = static_cast<int>(std::uniform_int_distribution<int>(5, 60)(rng)); i > 0 && compounds.size() < size; --i, ++newCompounds)
      addCompound();
    for (int i = static_cast<int>(std::uniform_int_distribution<int>(10, 150)(rng)); i > 0 && runs.size() < size; --i, ++newRuns)
      addRun();
    tidy(newCompounds, newRuns);
    Execute("COMMIT");
  }
  if (!boxes.boxes().empty()) Fail("building the folder showed the box \"" + boxes.boxes().front().prompt + "\"");
  char note[200];
  std::snprintf(note, sizeof note, "%d runs (%d added, %d deleted), %zu compounds (%d added, %d deleted), built in %.0f s",
                static_cast<int>(runs.size()), addedRuns, deletedRuns, compounds.size(), addedCompounds,
                deletedCompounds, Ms(t0, Clock::now()) / 1000);
  std::printf("built\t%s\n", note);
  DAOSupport::gDatabase.reset();
  fs::copy_file("tulmo-final.db", kPristine, fs::copy_options::overwrite_existing);
  std::ofstream(kBuilt) << note;
  return 0;
}

// ---- one measurement process ---------------------------------------------------------------------

// The application with a hand on every event it delivers: the end of the last one that was not the
// bench's own watch is when the program last did something.
class BenchApp : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    // A tool tip where the pointer happens to rest is no part of the window's work.
    if (event->type() == QEvent::ToolTip) return true;
    ++depth;
    const bool handled = QApplication::notify(receiver, event);
    --depth;
    if (receiver != watch) lastEnd = Clock::now();
    return handled;
  }
  QObject* watch = nullptr;
  int depth = 0;
  Clock::time_point lastEnd;
};
BenchApp* gApp = nullptr;

// Posts `post` (a click), then runs the event loop until `done` holds and nothing has happened for
// `quietMs`. The milliseconds from posting to the end of the last event; negative on time-out.
double Wait(const std::function<void()>& post, const std::function<bool()>& done, int quietMs = kQuietMs) {
  QEventLoop loop;
  QTimer watch;
  gApp->watch = &watch;
  bool timedOut = false;
  const auto t0 = Clock::now();
  gApp->lastEnd = t0;
  QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
    if (gApp->depth != 1) return;  // inside a handler's own pump: the program is still at work
    const auto now = Clock::now();
    if (Ms(t0, now) > kTimeoutMs) {
      timedOut = true;
      loop.quit();
    } else if (Ms(gApp->lastEnd, now) >= quietMs && done()) {
      loop.quit();
    }
  });
  watch.start(2);
  if (post) post();
  loop.exec();
  watch.stop();
  gApp->watch = nullptr;
  return timedOut ? -1 : Ms(t0, gApp->lastEnd);
}

// A left click as the window system queues it, at `at` in the target's coordinates; a click that
// would land elsewhere leaves the figure unmeasured.
void Click(QWidget* target, QPoint at) {
  if (!testsupport::QueueClick(target, at)) Fail("the click on " + target->objectName().toStdString() + " would not reach it");
}
void Click(QWidget* target) { Click(target, target->rect().center()); }

bool Shown(const char* form) {
  QWidget* w = ui::FindForm(form);
  return w && w->isVisible();
}
QWidget* Form(const char* form) {
  QWidget* w = ui::FindForm(form);
  if (!w) Fail(std::string(form) + " is not open");
  return w;
}
template <class W>
W* Child(const char* form, const char* name) {
  W* w = Form(form)->findChild<W*>(name);
  if (!w) Fail(std::string(form) + " has no " + name);
  return w;
}
void Settle(const std::function<bool()>& done, const char* what) {
  if (Wait({}, done) < 0) Fail(std::string("waited in vain for ") + what);
}
void Close(const char* form) {
  if (QWidget* w = ui::FindForm(form)) ui::UnloadForm(w);
  Settle([form] { return !Shown(form); }, form);
}

// What a screen reader's bridge asks of each event: the object, its identity, role, state, name,
// where it stands among its parent's children and how many it has itself.
int gAccessibleEvents = 0;
void ReadAccessibleEvent(QAccessibleEvent* event) {
  ++gAccessibleEvents;
  if (event->type() == QAccessible::ObjectDestroyed) return;
  QAccessibleInterface* object = event->accessibleInterface();
  if (!object || !object->isValid()) return;
  (void)QAccessible::uniqueId(object);
  (void)object->role();
  (void)object->state();
  (void)object->text(QAccessible::Name);
  (void)object->childCount();
  if (QAccessibleInterface* parent = object->parent()) {
    (void)QAccessible::uniqueId(parent);
    (void)parent->indexOfChild(object);
  }
}

// The Edit menu item, as the user picks it: the menu title (untimed), then the item.
double OpenList(const char* item, const char* form) {
  MDIMain& main = ui::Global<MDIMain>();
  ui::MenuItem* edit = main.Menu("mnuEdit");
  ui::MenuItem* entry = main.Menu(item);
  if (!edit || !edit->Menu() || !entry) Fail(std::string("no menu item ") + item);
  QMenuBar* bar = main.menuBar();
  QMenu* menu = edit->Menu();
  if (Wait([&] { Click(bar, bar->actionGeometry(edit->Action()).center()); }, [menu] { return menu->isVisible(); }) < 0)
    Fail("the Edit menu did not open");
  return Wait([&] { Click(menu, menu->actionGeometry(entry->Action()).center()); }, [form] { return Shown(form); });
}
double OpenCalculation() {
  if (Wait([] { Click(Child<QPushButton>("frmOpen", "Command2")); }, [] { return Shown("frmDialog"); }) < 0)
    Fail("the level dialog did not open");
  return Wait([] { Click(Child<QPushButton>("frmDialog", "OKButton")); }, [] { return Shown("frmCalc"); });
}
double OpenResults() {
  return Wait([] { Click(Child<QPushButton>("frmOpen", "Command3")); }, [] { return Shown("frmResult"); });
}

int32_t LastRunId() {
  auto rs = DAOSupport::gDatabase->OpenRecordset("SELECT seq FROM sqlite_sequence WHERE name = 'Run'");
  return rs && !rs->Eof() ? vb::CLng(rs->Fields(0)) : 0;
}

double Calculate() {
  auto* calc = dynamic_cast<ui::Form*>(Form("frmCalc"));
  if (!calc) Fail("frmCalc is no form");
  calc->ZOrder(0);  // the user brings the window forward before pressing Run
  Settle([] { return true; }, "the calculation window");
  auto* run = Child<QPushButton>("frmCalc", "cmdRun");
  if (!run->isEnabled()) Fail("Run is not available in the calculation window");
  const std::string map = std::to_string(LastRunId() + 1) + ".map";
  return Wait([run] { Click(run); }, [map] { return fs::exists(map) && Shown("frmResult"); });
}

double Select() {
  auto* list = Child<QAbstractItemView>("frmResult", "lvRun");
  QAbstractItemModel* model = list->model();
  if (!model || model->rowCount() < 2) Fail("the result window lists fewer than two runs");
  const int current = list->currentIndex().row();
  const int target = current + 1 < model->rowCount() ? current + 1 : current - 1;
  const QModelIndex index = model->index(std::max(target, 0), 0);
  list->scrollTo(index);
  Settle([] { return true; }, "the run list");
  const QRect cell = list->visualRect(index);
  return Wait([&] { Click(list->viewport(), QPoint(cell.left() + 8, cell.center().y())); },
              [list, index] { return list->currentIndex().row() == index.row(); });
}

// ---- an Edit and a Delete on the Compound List -----------------------------------------------------

// The compounds the Compound List can show (its rows up to the cap, in the table's order) that no run
// names: an Edit of a compound a run uses is refused, so the timed ones are these. Only those few are
// kept: the bench's own data must not count as the program's memory.
std::set<int32_t> UnusedListedCompounds() {
  std::set<int32_t> unused;
  auto rs = DAOSupport::gDatabase->OpenRecordset(
      "SELECT CmpID FROM (SELECT CmpID FROM Compounds LIMIT " + std::to_string(lists::RowLimit(lists::Table::Compounds) + 1) +
      ") WHERE CmpID NOT IN (SELECT CompoundID FROM Run WHERE CompoundID IS NOT NULL)");
  for (; rs && !rs->Eof(); rs->MoveNext()) unused.insert(vb::CLng(rs->Fields(0)));
  return unused;
}

QPushButton* ListButton(const char* form, const char* caption) {
  for (auto* b : Form(form)->findChildren<QPushButton*>("cmdList"))
    if (b->text() == caption) return b;
  Fail(std::string(form) + " has no button " + caption);
}

// The first listed compound that no run names, from the row `from` (1-based) on: whether a run uses
// it is asked of the whole Run table. Clicked (untimed), so that it is the selected row.
ui::ListItem* PickUnusedCompound(const std::set<int32_t>& unused, int& from) {
  auto* list = Child<ui::ListView>("frmCompoundsList", "lvw");
  for (; from <= list->Count(); ++from) {
    ui::ListItem* item = list->Item(from);
    const std::string& key = item->Key();  // "KY_<id>"
    if (!unused.count(std::atoi(key.c_str() + key.find('_') + 1))) continue;
    ++from;
    list->scrollToItem(item);
    Settle([] { return true; }, "the compound list");
    const QRect cell = list->visualItemRect(item);
    Wait([&] { Click(list->viewport(), QPoint(cell.left() + 8, cell.center().y())); },
         [list, item] { return list->SelectedItem() == item; });
    if (list->SelectedItem() != item) Fail("the compound row could not be selected");
    return item;
  }
  Fail("every listed compound is used by a run");
}

double EditCompound(const std::set<int32_t>& unused, int& from) {
  PickUnusedCompound(unused, from);
  --from;  // the same row again next time: an Edit that is closed changes nothing
  return Wait([] { Click(ListButton("frmCompoundsList", "&Edit")); }, [] { return Shown("frmCompounds"); });
}

// Answered Yes at once: the compound goes. It is kept aside (untimed), so that RestoreCompound can
// bring it back for the next Delete on a folder with few unused compounds.
double DeleteCompound(const std::set<int32_t>& unused, int& from) {
  const std::string key = PickUnusedCompound(unused, from)->Key();
  auto* list = Child<ui::ListView>("frmCompoundsList", "lvw");
  DAOSupport::gDatabase->Execute("CREATE TEMP TABLE IF NOT EXISTS KeptCompounds AS SELECT * FROM Compounds WHERE 0");
  DAOSupport::gDatabase->Execute("INSERT INTO KeptCompounds SELECT * FROM Compounds WHERE CmpID = " +
                                 key.substr(key.find('_') + 1));
  return Wait([] { Click(ListButton("frmCompoundsList", "&Delete")); }, [list, key] { return !list->Find(key); });
}
void RestoreCompound(int& from) {
  DAOSupport::gDatabase->Execute("INSERT INTO Compounds SELECT * FROM KeptCompounds");
  DAOSupport::gDatabase->Execute("DELETE FROM KeptCompounds");
  Close("frmCompoundsList");
  if (OpenList("mnuEditCompoundsList", "frmCompoundsList") < 0) Fail("the compound list did not open again");
  from = 1;
}

// The process's peak resident memory, as the system counts it for a whole session.
double MaxRssMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The runs that a calculation added go again, with their files, so the next process finds the folder as built.
void RemoveRunsAfter(int32_t last) {
  for (int32_t id = LastRunId(); id > last; --id) {
    ::Run().Delete(vb::Variant(id));
    for (const char* suffix : {"-data.txt", ".shp", ".shx", ".dbf"}) fs::remove(std::to_string(id) + suffix);
  }
}

int ChildProcess(const std::string& which, const fs::path& dir, bool accessible, int repeats) {
  const auto start = Clock::now();
  fs::current_path(dir);
  int argc = 1;
  char name[] = "ui-tulmo";
  char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Silence();
  BenchApp app(argc, argv);
  gApp = &app;
  // A blinking caret would keep the loop from ever being quiet; it costs next to nothing.
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  if (accessible) {
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform) Fail("this platform has no accessibility");
    QAccessible::installUpdateHandler(ReadAccessibleEvent);
    platform->setActive(true);
    if (!QAccessible::isActive()) Fail("accessibility could not be made active");
  }
  ui::MsgBoxRecorder boxes;  // answers every box at once
  ui::SetUrlOpener([](const QUrl&) { return true; });
  ui::SetInstanceLockFolder(dir.string());

  // As main() starts the program.
  AppWindows::PrepareApplication();
  SubMain::Main();
  if (ui::ApplicationEnded()) Fail("the program ended at start-up");
  if (Wait({}, [] { return Shown("frmOpen"); }, kStartupQuietMs) < 0) Fail("the start panel never showed");
  std::printf("startup\t%.3f\n", Ms(start, app.lastEnd));
  // A desktop's size, not the offscreen screen's.
  ui::Global<MDIMain>().resize(1400, 950);
  Settle([] { return true; }, "the main window");

  std::function<double()> once;
  std::function<void()> undo;
  if (which == "runlist") {
    once = [] { return OpenList("mnuEditRunList", "frmRunList"); };
    undo = [] { Close("frmRunList"); };
  } else if (which == "cmplist") {
    once = [] { return OpenList("mnuEditCompoundsList", "frmCompoundsList"); };
    undo = [] { Close("frmCompoundsList"); };
  } else if (which == "calcwin") {
    once = OpenCalculation;
    undo = [] { Close("frmCalc"); };
  } else if (which == "resultwin") {
    once = OpenResults;
    undo = [] { Close("frmResult"); };
  } else if (which == "calc") {
    if (OpenResults() < 0 || OpenCalculation() < 0) Fail("the result and calculation windows did not open");
    once = Calculate;
  } else if (which == "select") {
    if (OpenResults() < 0) Fail("the result window did not open");
    once = Select;
  } else if (which == "cmpedit" || which == "cmpdelete") {
    if (OpenList("mnuEditCompoundsList", "frmCompoundsList") < 0) Fail("the compound list did not open");
    static const std::set<int32_t> unused = UnusedListedCompounds();
    static int from = 1;
    if (which == "cmpedit") {
      once = [] { return EditCompound(unused, from); };
      undo = [] { Close("frmCompounds"); };
    } else {
      once = [] { return DeleteCompound(unused, from); };
      undo = [] { RestoreCompound(from); };
    }
  } else if (which == "session") {
    // A user's session: the lists, an Edit and a Delete, the result and calculation windows, a Run.
    once = [] {
      const std::set<int32_t> unused = UnusedListedCompounds();
      int from = 1;
      double total = 0;
      int step = 0;
      auto add = [&](double ms) {
        ++step;
        if (ms < 0) Fail("session: the window of step " + std::to_string(step) + " never became quiet");
        total += ms;
      };
      add(OpenList("mnuEditCompoundsList", "frmCompoundsList"));
      add(EditCompound(unused, from));
      Close("frmCompounds");
      add(DeleteCompound(unused, from));
      add(OpenList("mnuEditRunList", "frmRunList"));
      add(OpenResults());
      add(OpenCalculation());
      add(Calculate());
      return total;
    };
  } else {
    Fail("no case " + which);
  }
  if (which == "session") repeats = 0;
  const int32_t lastRun = LastRunId();
  gAccessibleEvents = 0;
  const double first = once();
  if (first < 0) Fail(which + ": the window never became quiet");
  std::printf("first\t%.3f\n", first);
  if (accessible) std::printf("a11yevents\t%d\n", gAccessibleEvents);
  Series later;
  for (int i = 0; i < repeats; ++i) {
    if (undo) undo();
    const double ms = once();
    if (ms < 0) Fail(which + ": the window never became quiet");
    later.v.push_back(ms);
  }
  std::printf("later\t%.3f\n", later.Median());
  std::printf("memory\t%.3f\n", PeakMiB());
  std::printf("maxrss\t%.3f\n", MaxRssMiB());
  // A box that a measurement answered is part of what it timed: said, so that no error passes for a figure.
  std::set<std::string> said;
  for (const auto& box : boxes.boxes())
    if (said.insert(box.prompt).second) std::printf("box\t%s\n", box.prompt.c_str());
  std::fflush(stdout);

  RemoveRunsAfter(lastRun);
  ui::SetUrlOpener({});
  // Leaves at once: the teardown of the windows is no figure, and the folder is the parent's.
  std::_Exit(0);
}

// ---- the table -----------------------------------------------------------------------------------

struct Case {
  const char* key;
  const char* name;
};
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"runlist", "Run List (Edit menu)"},
      {"cmplist", "Compound List (Edit menu)"},
      {"calcwin", "calculation window (level dialog OK)"},
      {"resultwin", "result window (View results)"},
      {"calc", "calculation, Run click, result window open"},
      {"select", "run selection in the result window"},
      {"cmpedit", "Edit on an unused compound, Compound List open"},
      {"cmpdelete", "Delete on an unused compound (Yes)"},
      {"session", "a session: lists, Edit, Delete, windows, Run"},
  };
  return cases;
}

// The cases measured (--cases); all when empty.
std::set<std::string> gChosen;
bool Chosen(const std::string& key) { return gChosen.empty() || gChosen.count(key); }

using Figures = std::map<std::string, double>;  // "case/variant" -> value

// The boxes that measurements answered, each with the cases that met it.
using Boxes = std::map<std::string, std::set<std::string>>;

// Runs `cmd` and reads its "key<TAB>value" lines; false when it failed.
bool Collect(const std::string& cmd, const std::string& prefix, Figures& into, std::string* note = nullptr,
             Boxes* boxes = nullptr, const std::string& label = {}) {
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  char line[1024];
  while (std::fgets(line, sizeof line, p)) {
    std::string l(line);
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    const std::size_t tab = l.find('\t');
    if (tab == std::string::npos) continue;
    const std::string key = l.substr(0, tab), value = l.substr(tab + 1);
    if (key == "built" && note)
      *note = value;
    else if (key == "box" && boxes)
      (*boxes)[value].insert(label);
    else
      into[prefix + key] = std::atof(value.c_str());
  }
  return pclose(p) == 0;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

struct Row {
  std::string label;
  std::string key;  // into a size's figures
  std::function<double(int rows, const std::map<int, Figures>& all)> target;  // 0: none
};

double OpenTarget(int rows, const std::map<int, Figures>&) { return 100.0 * std::max(1.0, rows / 10000.0); }

int Parent(const std::vector<int>& sizes, int repeats, const fs::path& self, const fs::path& bin, const fs::path& keep) {
  const fs::path root =
      keep.empty() ? fs::temp_directory_path() / ("tulmo-scale-bench-" + std::to_string(getpid())) : keep;
  std::map<int, Figures> got;
  std::map<int, std::string> built;
  std::vector<std::string> failures;
  Boxes boxes;
  for (int rows : sizes) {
    const fs::path dir = root / std::to_string(rows);
    // A kept folder that was built whole is measured again as it is, so that before and after see the same rows.
    if (!keep.empty() && fs::exists(dir / kPristine) && fs::exists(dir / kBuilt)) {
      built[rows] = bench::ReadText(dir / kBuilt) + " (kept)";
      std::fprintf(stderr, "scale_bench: %d rows: the folder %s as it was built\n", rows, dir.c_str());
    } else {
      std::fprintf(stderr, "scale_bench: building %d rows in %s\n", rows, dir.c_str());
      fs::remove_all(dir);
      Figures ignored;
      if (!Collect(Quote(self) + " --build " + Quote(dir) + " " + std::to_string(rows) + " --bin " + Quote(bin), "",
                   ignored, &built[rows]))
        Fail("the working folder with " + std::to_string(rows) + " rows could not be built");
    }
    const int r = repeats > 0 ? repeats : rows >= 100000 ? 2 : rows >= 10000 ? 3 : 5;
    for (const Case& c : Cases()) {
      if (!Chosen(c.key)) continue;
      for (bool accessible : {false, true}) {
        // A session is one user's afternoon, timed once and for its memory.
        if (accessible && std::string(c.key) == "session") continue;
        fs::copy_file(dir / kPristine, dir / "tulmo-final.db", fs::copy_options::overwrite_existing);
        const std::string prefix = std::string(c.key) + (accessible ? "/a11y/" : "/");
        const std::string cmd = Quote(self) + " --child " + c.key + " " + Quote(dir) + " --repeats " +
                                std::to_string(accessible ? 1 : r) + (accessible ? " --a11y" : "");
        std::fprintf(stderr, "scale_bench: %d rows, %s%s\n", rows, c.key, accessible ? " (accessibility)" : "");
        if (!Collect(cmd, prefix, got[rows], nullptr, &boxes, c.key + std::string(" at ") + std::to_string(rows)))
          failures.push_back(std::to_string(rows) + " rows, " + prefix + ": the process failed");
      }
    }
    if (keep.empty()) {
      std::fprintf(stderr, "scale_bench: removing %s\n", dir.c_str());
      fs::remove_all(dir);
    }
  }
  if (keep.empty()) fs::remove_all(root);

  // The calculation's target: the same figure at the smallest size measured, plus 20 ms.
  auto overBase = [&](const std::string& key) {
    return [key, base = sizes.front()](int rows, const std::map<int, Figures>& all) -> double {
      if (rows == base || !all.count(base) || !all.at(base).count(key)) return 0;
      return all.at(base).at(key) + 20;
    };
  };
  auto fixed = [](double t) { return [t](int, const std::map<int, Figures>&) { return t; }; };
  std::vector<Row> table;
  table.push_back({"start-up, process start to quiet start panel", "runlist/startup", fixed(0)});
  for (const Case& c : Cases()) {
    const std::string k = c.key;
    if (!Chosen(k)) continue;
    if (k == "session") {
      table.push_back({std::string(c.name) + ", ms in all", k + "/first", fixed(0)});
      continue;
    }
    // An Edit or a Delete, as a calculation, is held to its figure at the smallest size.
    const bool open = k != "calc" && k != "select" && k != "cmpedit" && k != "cmpdelete";
    auto t = open ? std::function<double(int, const std::map<int, Figures>&)>(OpenTarget)
                  : k == "select" ? fixed(20) : std::function<double(int, const std::map<int, Figures>&)>{};
    table.push_back({std::string(c.name) + ": first", k + "/first", t ? t : overBase(k + "/first")});
    table.push_back({"  first, accessibility active", k + "/a11y/first", t ? t : overBase(k + "/a11y/first")});
    table.push_back({"  later times (median)", k + "/later", t ? t : overBase(k + "/later")});
  }
  table.push_back({"accessibility events, first Run List", "runlist/a11y/a11yevents", fixed(0)});
  table.push_back({"accessibility events, first Compound List", "cmplist/a11y/a11yevents", fixed(0)});
  table.push_back({"peak memory (MiB), the calculation's process", "calc/memory", fixed(60)});
  table.push_back({"peak memory (MiB), Edit on a compound", "cmpedit/maxrss", fixed(60)});
  table.push_back({"peak memory (MiB), Delete on a compound", "cmpdelete/maxrss", fixed(60)});
  table.push_back({"peak memory (MiB), the whole session", "session/maxrss", fixed(60)});
  std::erase_if(table, [&](const Row& row) { return !Chosen(row.key.substr(0, row.key.find('/'))); });

  std::printf("\nScale benchmark: rows in Run and in Compounds. Milliseconds from a posted click to the quiet window\n");
  std::printf("(quiet: %d ms without an event), each figure [its target]; a '!' marks one over its target.\n", kQuietMs);
  std::printf("first: the first time in a fresh process after its start-up; later: closed and done again there.\n");
  std::printf("A calculation's target is its figure at the smallest size plus 20 ms.\n");
  for (int rows : sizes) std::printf("  %d rows: %s\n", rows, built[rows].c_str());
  auto growthPairs = [&] {
    std::vector<std::pair<int, int>> g;
    for (auto [a, b] : {std::pair{1000, 10000}, std::pair{10000, 100000}})
      if (got.count(a) && got.count(b)) g.emplace_back(a, b);
    return g;
  }();
  std::printf("%-54s", "figure");
  for (int rows : sizes) std::printf(" %16d", rows);
  for (auto [a, b] : growthPairs) std::printf("  x %dk/%dk", b / 1000, a / 1000);
  std::printf("\n");
  for (const Row& row : table) {
    std::printf("%-54s", row.label.c_str());
    for (int rows : sizes) {
      const Figures& f = got[rows];
      char cell[64];
      if (!f.count(row.key)) {
        std::snprintf(cell, sizeof cell, "-");
      } else {
        const double v = f.at(row.key), t = row.target(rows, got);
        if (t > 0)
          std::snprintf(cell, sizeof cell, "%.1f [%.0f]%s", v, t, v > t ? "!" : " ");
        else
          std::snprintf(cell, sizeof cell, "%.1f  ", v);
      }
      std::printf(" %16s", cell);
    }
    for (auto [a, b] : growthPairs) {
      const Figures &fa = got[a], &fb = got[b];
      if (fa.count(row.key) && fb.count(row.key) && fa.at(row.key) > 0)
        std::printf("  %9.2f", fb.at(row.key) / fa.at(row.key));
      else
        std::printf("  %9s", "-");
    }
    std::printf("\n");
  }
  // A box is part of what the user meets; its own time is left out of the figure.
  for (const auto& [prompt, where] : boxes) {
    if (prompt.rfind("Checking input data.", 0) == 0 || prompt == "Calculating hydrodynamics") continue;
    std::string cases;
    for (const std::string& w : where) cases += (cases.empty() ? "" : ", ") + w;
    std::printf("box answered: \"%s\" (%s)\n", prompt.c_str(), cases.c_str());
  }
  for (const std::string& f : failures) std::printf("failed: %s\n", f.c_str());
  return failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {10, 1000, 10000};
  int repeats = 0, rows = 0;
  bool accessible = false;
  fs::path keep;
  std::string child;
  fs::path bin = fs::canonical("/proc/self/exe").parent_path(), dir;
  auto usage = [] {
    std::fprintf(stderr, "usage: scale_bench [--full] [--sizes N,N,...] [--cases C,C,...] [--repeats N] [--bin DIR] [--keep DIR]\n");
    return 64;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--full") {
      sizes = {10, 1000, 10000, 100000};
    } else if (a == "--sizes" && i + 1 < argc) {
      sizes.clear();
      std::stringstream s(argv[++i]);
      for (std::string n; std::getline(s, n, ',');) sizes.push_back(std::max(3, std::atoi(n.c_str())));
    } else if (a == "--repeats" && i + 1 < argc) {
      repeats = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--bin" && i + 1 < argc) {
      bin = argv[++i];
    } else if (a == "--keep" && i + 1 < argc) {
      keep = fs::absolute(argv[++i]);
    } else if (a == "--cases" && i + 1 < argc) {
      std::stringstream s(argv[++i]);
      for (std::string c; std::getline(s, c, ',');) gChosen.insert(c);
    } else if (a == "--a11y") {
      accessible = true;
    } else if (a == "--build" && i + 2 < argc) {
      dir = argv[++i];
      rows = std::max(3, std::atoi(argv[++i]));
    } else if (a == "--child" && i + 2 < argc) {
      child = argv[++i];
      dir = argv[++i];
    } else {
      return usage();
    }
  }
  if (sizes.empty()) return usage();
  std::sort(sizes.begin(), sizes.end());
  if (rows > 0) return Build(dir, rows, bin);
  if (!child.empty()) return ChildProcess(child, dir, accessible, repeats > 0 ? repeats : 3);
  return Parent(sizes, repeats, fs::canonical("/proc/self/exe"), bin, keep);
}
