// The program's windows: every kind and table the program opens is answered by its own finished
// window, which says what it is and which table it serves; the main window routes by that alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppWindows.h"
#include "platform/ui/Form.h"
#include "records/RecordTables.h"
#include "runtime/VbError.h"
#include "shell/ChildForms.h"

namespace {

using ChildForms::Kind;
using records::RecordTable;

// The window's class, without its namespace.
std::string ClassOf(const QObject* form) {
  const std::string name = form->metaObject()->className();
  // E.g. "lists::frmRunList" gives "frmRunList"; a name without "::" is returned whole.
  const std::size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

// One expected registration. The table is empty for the start panel, the calculation window and
// the result window, each of which has a single instance.
struct Expected {
  const char* name;
  Kind kind;
  std::optional<RecordTable> table;
};

// Twelve list and editor windows, one of each kind for every record table, and three windows
// without a table.
const Expected kWindows[] = {
    {"frmCompoundsList", Kind::List, RecordTable::Compounds},
    {"frmEmissionList", Kind::List, RecordTable::Emission},
    {"frmEnvironmentList", Kind::List, RecordTable::Environment},
    {"frmCorvixList", Kind::List, RecordTable::Corvix},
    {"frmAdvancedDetailList", Kind::List, RecordTable::AdvancedDetail},
    {"frmRunList", Kind::List, RecordTable::Run},
    {"frmCompounds", Kind::Editor, RecordTable::Compounds},
    {"frmEmission", Kind::Editor, RecordTable::Emission},
    {"frmEnvironment", Kind::Editor, RecordTable::Environment},
    {"frmCorvix", Kind::Editor, RecordTable::Corvix},
    {"frmAdvancedDetail", Kind::Editor, RecordTable::AdvancedDetail},
    {"frmRun", Kind::Editor, RecordTable::Run},
    {"frmOpen", Kind::StartPanel, std::nullopt},
    {"frmCalc", Kind::Calculation, std::nullopt},
    {"frmResult", Kind::Result, std::nullopt},
};

// For each expected window, checks the registry's kind and table and that its factory makes a form
// whose object name and class both equal the name. For table windows it also checks that NameOf
// and New reach the same class. An unknown name finds nothing.
TEST(AppWindows, EveryNameIsAnsweredByItsFinishedWindowOfItsKind) {
  AppWindows::RegisterWindows();
  for (const Expected& e : kWindows) {
    ASSERT_TRUE(ChildForms::Known(e.name)) << e.name;
    const ChildForms::Window* window = ChildForms::Find(e.name);
    EXPECT_EQ(window->kind, e.kind) << e.name;
    EXPECT_EQ(window->table, e.table) << e.name;
    // The form is owned here and is deleted at the end of each pass.
    std::unique_ptr<ui::Form> form(ChildForms::Find(e.name)->make());
    EXPECT_EQ(form->objectName(), e.name);
    EXPECT_EQ(ClassOf(form.get()), e.name);
    if (e.table) {
      EXPECT_EQ(ChildForms::NameOf(e.kind, *e.table), e.name);
      std::unique_ptr<ui::Form> opened(ChildForms::New(e.kind, *e.table));
      EXPECT_EQ(ClassOf(opened.get()), e.name);
    }
  }
  EXPECT_EQ(ChildForms::Find("frmNothing"), nullptr);
}

// The one instance of a window without a table is made by its kind's registration on first use,
// and kept until it is unloaded; a kind without such a window is a programming error.
TEST(AppWindows, AKindsOneWindowIsMadeOnceByItsRegistration) {
  AppWindows::RegisterWindows();
  int made = 0;
  // Replaces the result window's factory with one that counts its calls, so the test can see when
  // the single instance is made.
  ChildForms::Register("frmResult", Kind::Result, [&] {
    ++made;
    return new ui::Form("frmResult");
  });
  EXPECT_EQ(ChildForms::GlobalIfLoaded(Kind::Result), nullptr);
  ui::Form& first = ChildForms::Global(Kind::Result);
  EXPECT_EQ(&ChildForms::Global(Kind::Result), &first);
  EXPECT_EQ(ChildForms::GlobalIfLoaded(Kind::Result), &first);
  EXPECT_EQ(made, 1);
  // Unloading forgets the instance, so the next Global call makes a new one and the count reaches
  // 2.
  first.Unload();
  EXPECT_EQ(ChildForms::GlobalIfLoaded(Kind::Result), nullptr);
  ui::Form& second = ChildForms::Global(Kind::Result);
  EXPECT_EQ(made, 2);
  second.Unload();
  // List and editor kinds have no single instance, so Global throws kProgrammingError for each of
  // them.
  for (Kind kind : {Kind::List, Kind::Editor}) {
    try {
      ChildForms::Global(kind);
      ADD_FAILURE() << "a list or editor has no one instance";
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.number, vb::kProgrammingError);
    }
  }
  // Registers the real windows again so that later tests get the real result window, not the
  // counting one.
  AppWindows::RegisterWindows();
}

TEST(AppWindows, EveryTableHasOneListAndOneEditor) {
  AppWindows::RegisterWindows();
  // Checks the other direction: the name that NameOf gives for each table and kind is registered
  // under that same kind and table.
  for (RecordTable table : records::kRecordTables)
    for (Kind kind : {Kind::List, Kind::Editor}) {
      const std::string name = ChildForms::NameOf(kind, table);
      EXPECT_EQ(ChildForms::Find(name)->kind, kind) << name;
      EXPECT_EQ(ChildForms::Find(name)->table, table) << name;
    }
}

// A registration the main window could not route is refused and leaves the registry as it was.
TEST(AppWindows, AWindowThatCannotBeRoutedIsRefused) {
  AppWindows::RegisterWindows();
  // This factory is never called, since every registration below must be refused before it is
  // kept.
  auto make = []() -> ui::Form* { return nullptr; };
  struct Case {
    const char* name;
    std::function<void()> registration;
    const char* why;
  };
  // Seven registrations, each breaking one rule: a kind must be given, a factory must exist, and
  // only lists and editors have a table, which they must name. Neither a table's list or editor
  // nor a single kind's window may be registered under another name or kind.
  const Case cases[] = {
      {"frmSpare", [&] { ChildForms::Register("frmSpare", Kind::None, make); }, "it names no kind"},
      {"frmSpare", [&] { ChildForms::Register("frmSpare", Kind::Result, nullptr); }, "it has no factory"},
      {"frmSpare", [&] { ChildForms::Register("frmSpare", Kind::List, make); }, "a list or editor names its table"},
      {"frmSpare", [&] { ChildForms::Register("frmSpare", Kind::Calculation, RecordTable::Run, make); },
       "only a list or editor has a table"},
      {"frmSpare", [&] { ChildForms::Register("frmSpare", Kind::Editor, RecordTable::Corvix, make); },
       "its table's editor is 'frmCorvix'"},
      {"frmCorvix", [&] { ChildForms::Register("frmCorvix", Kind::List, RecordTable::Corvix, make); },
       "its table's list is 'frmCorvixList'"},
      {"frmSpare", [&] { ChildForms::Register("frmSpare", Kind::Calculation, make); },
       "its kind's window is 'frmCalc'"},
  };
  for (const Case& c : cases) {
    try {
      c.registration();
      ADD_FAILURE() << c.why;
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.number, vb::kProgrammingError);
      // The description is built from the window name and the reason, e.g. "Programming error.
      // Window 'frmSpare' cannot be registered: it names no kind."
      EXPECT_EQ(e.description, "Programming error. Window '" + std::string(c.name) + "' cannot be registered: " +
                                   c.why + ".");
    }
  }
  // After all the refusals the registry is unchanged: frmSpare is unknown, and frmCorvix keeps its
  // editor kind and its table's list name.
  EXPECT_FALSE(ChildForms::Known("frmSpare"));
  EXPECT_EQ(ChildForms::Find("frmCorvix")->kind, Kind::Editor);
  EXPECT_EQ(ChildForms::NameOf(Kind::List, RecordTable::Corvix), "frmCorvixList");
}

}  // namespace
