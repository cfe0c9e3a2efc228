// The start panel's design, its buttons to the level dialog and the results, and the descriptions
// the loaders write on it.
#include "shell/frmOpen.h"

#include "platform/ui/Global.h"
#include "platform/ui/Twips.h"
#include "runtime/Guard.h"
#include "shell/ChildForms.h"
#include "shell/FormMode.h"
#include "shell/MenuEnabling.h"
#include "shell/frmDialog.h"

namespace {
constexpr const char* kName = "frmOpen";
// The descriptions' captions while nothing is picked.
constexpr const char* kNoCompound = "Selected compound";
constexpr const char* kNoEmission = "Selected emission";
constexpr const char* kNoEstuary = "Selected environment";
}

// Paints a peach background through the palette (autoFill makes the widget paint it) and removes
// the close box. The two buttons lead to the level dialog and to the results window.
frmOpen::frmOpen() : ui::Form(kName) {
  setWindowTitle("Main control menu");
  // No close box: the panel is the only way to a calculation and to the results.
  SetControlBox(false);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(255, 224, 192));
  setPalette(pal);
  SetDesignClientSize(2790, 8985);

  Command2 = new QPushButton("Start calculation ...", this);
  Command2->setObjectName("Command2");
  ui::Place(Command2, 420, 765, 1695, 375);
  Command3 = new QPushButton("View results ...", this);
  Command3->setObjectName("Command3");
  ui::Place(Command3, 360, 1800, 1695, 375);
  Frame1 = new QGroupBox("Information", this);
  Frame1->setObjectName("Frame1");
  ui::Place(Frame1, 240, 3120, 2055, 3735);
  // Makes a word-wrapped, top-aligned label in Frame1 at left 120 with the given top and height.
  // The three description labels get growing heights (735, 855, 975) so that longer texts fit.
  auto label = [this](const char* name, const char* caption, double top, double height) {
    auto* l = new QLabel(caption, Frame1);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::Place(l, 120, top, 1695, height);
    return l;
  };
  Label1 = label("Label1", kNoCompound, 480, 735);
  lblEmission = label("lblEmission", kNoEmission, 1320, 855);
  lblEnvironment = label("lblEnvironment", kNoEstuary, 2280, 975);
  setTabOrder(Command2, Command3);
  connect(Command2, &QPushButton::clicked, this, &frmOpen::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &frmOpen::Command3_Click);
}

// Clears the model run's start-panel pointer only if it still names this panel, so loaders never
// write to a deleted panel. Form_Unload does the same when the panel is unloaded without being
// deleted.
frmOpen::~frmOpen() {
  if (modTulmo::GetStartPanel() == this) modTulmo::SetStartPanel(nullptr);
}

// Registers as the start panel before the guarded sizing, so a failure during sizing still leaves
// the descriptions reachable.
void frmOpen::Form_Load() {
  modTulmo::SetStartPanel(this);
  vb::Guard(kName, "Form_Load", [&] {
    SetWidth(2900);
    SetHeight(9350);
  });
}

// Returns true only when the unload was started from code (vbFormCode).
bool frmOpen::Form_QueryUnload() { return QueryUnloadMode() == ui::vbFormCode; }

void frmOpen::Form_Unload() {
  if (modTulmo::GetStartPanel() == this) modTulmo::SetStartPanel(nullptr);
}

void frmOpen::ShowCompound(const std::string& description) { Label1->setText(QString::fromStdString(description)); }
void frmOpen::ShowEmission(const std::string& description) {
  lblEmission->setText(QString::fromStdString(description));
}
void frmOpen::ShowEstuary(const std::string& description) {
  lblEnvironment->setText(QString::fromStdString(description));
}
// Puts back the same placeholder captions that the constructor sets.
void frmOpen::ShowNoPick(modTulmo::Pick pick) {
  switch (pick) {
    case modTulmo::Pick::Compound: Label1->setText(kNoCompound); break;
    case modTulmo::Pick::Emission: lblEmission->setText(kNoEmission); break;
    case modTulmo::Pick::Estuary: lblEnvironment->setText(kNoEstuary); break;
  }
}

// Always returns null, because the guarded body is empty.
QWidget* frmOpen::frmParent() const {
  QWidget* none = nullptr;
  vb::Guard(kName, "GetSet_frmParent", [] {});
  return none;
}

void frmOpen::SetfrmParent(QWidget*) {
  vb::Guard(kName, "Set_frmParent", [] {});
}

// Always gives modView.
int frmOpen::Mode() const {
  int mode = 0;
  vb::Guard(kName, "Get_Mode", [&] { mode = modView; });
  return mode;
}

void frmOpen::SetMode(int) {
  vb::Guard(kName, "Let_Mode", [] {});
}

// Because Mode always gives modView, view is true and the Save and Clear menus are disabled; every
// other menu takes its state from MenuEnabling::Preset.
void frmOpen::EnableMenus() {
  vb::Guard(kName, "EnableMenus", [&] {
    const bool view = Mode() == modView;
    MenuEnabling::SetMainMenus(MenuEnabling::Preset().With({{"mnuFileSave", !view}, {"mnuDataClear", !view}}));
  });
}

void frmOpen::Command2_Click() {
  vb::Guard(kName, "Command2_Click", [&] { ui::Global<frmDialog>().Show(); });
}

void frmOpen::Command3_Click() {
  vb::Guard(kName, "Command3_Click", [&] { ChildForms::Global(ChildForms::Kind::Result).Show(); });
}

// Takes its position from the global panel: e.g. a panel at left 100 with width 2900 puts the
// window at left 3000, at the panel's top.
void frmOpen::PlaceBesidePanel(ui::Form& window) {
  frmOpen& panel = ui::Global<frmOpen>();
  window.SetLeft(panel.Left() + panel.Width());
  window.SetTop(panel.Top());
}

void RegisterStartPanel() {
  // Each call of the factory makes a new panel; ChildForms decides when the factory is called.
  ChildForms::Register(kName, ChildForms::Kind::StartPanel, [] { return new frmOpen(); });
}
