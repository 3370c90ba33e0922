// The main window's properties, its controls in creation (and tab) order
// with their settings, the wiring of their events and the accessors.
#include "app/InfoBar.h"
#include "app/Main.h"
#include "app/MainMenuBar.h"
#include "framework/ui/Label.h"
#include "framework/ui/Listbox.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/WindowSplitter.h"

namespace {

// Credit panel of the status bar; it holds no comma, which separates panels.
const char* const kCredit = "Vantrel SQLite schema browser";

// The locks are given in the order left, top, right, bottom. The four action buttons are locked
// right and bottom, the load button left and top.
PushButton& MakeButton(Window& window, const std::string& name, int left, int top, int width, const char* caption,
                       bool lockLeft, bool lockTop, bool lockRight, bool lockBottom) {
  PushButton& button = window.NewControl<PushButton>(name);
  button.SetBounds(left, top, width, 20);
  button.SetLocks(lockLeft, lockTop, lockRight, lockBottom);
  button.Caption(caption);
  button.Default(false);
  button.Cancel(false);
  return button;
}

// Both lists share the top at 52 and the height of 342, so they end together at 394, above the
// buttons at 406. lockRight decides whether a list is also tied to the right edge.
Listbox& MakeList(Window& window, const std::string& name, int left, int width, bool lockRight, int columns,
                  const char* columnWidths, const char* headings) {
  Listbox& list = window.NewControl<Listbox>(name);
  list.SetBounds(left, 52, width, 342);
  list.SetLocks(true, true, lockRight, true);
  list.ColumnCount(columns);
  list.ColumnWidths(columnWidths);
  list.HasHeading(true);
  list.InitialValue(headings);
  return list;
}

}  // namespace

Main::Main() {
  // The window gets its size before the controls are placed, as their bounds are written for 598 x
  // 450.
  Layout();
  CreateControls();
}

std::shared_ptr<Main> Main::Instance() { return ImplicitInstance<Main>(); }

void Main::Layout() {
  MenuBar(MainMenuBar::Instance());
  MinWidth(64);
  MinHeight(64);
  MaxWidth(32000);
  MaxHeight(32000);
  SetSize(598, 450);
  Title("Vantrel");
  CloseButton = true;
  MinimizeButton = true;
  MaximizeButton = true;
  Resizeable = true;
  Placement = PlacementType::MainScreen;
  Visible(true);
}

void Main::CreateControls() { CreateControls0(); }

void Main::CreateControls0() {
  PushButton& load = MakeButton(*this, "loadDB", 20, 20, 141, "Load Database File", true, true, false, false);
  load.Action = [this](PushButton& control) { loadDB_Action(control); };

  // One column only: lbTables_CellClick takes the text of the clicked cell as the table name.
  Listbox& tables = MakeList(*this, "lbTables", 20, 225, false, 1, "", "Tables");
  tables.CellClick = [this](Listbox& control, int row, int column, int x, int y) {
    return lbTables_CellClick(control, row, column, x, y);
  };

  // lbTables_CellClick fills the three columns by index: name, type and a "Y" for a primary key,
  // which lbCols_CellTextPaint reads from column 2. Reordering them means changing both handlers.
  Listbox& columns = MakeList(*this, "lbCols", 261, 318, true, 3, "60%,30%,*", "Columns\tType\tPK");
  columns.Open = [this](Listbox& control) { lbCols_Open(control); };
  columns.CellTextPaint = [this](Listbox& control, Graphics& g, int row, int column, int x, int y) {
    return lbCols_CellTextPaint(control, g, row, column, x, y);
  };

  Label& name = NewControl<Label>("dbName");
  name.SetBounds(198, 20, 380, 20);
  name.SetLocks(true, true, true, false);
  // A placeholder: Event_Open blanks it, and loading a database puts the file's display name here.
  name.Text("Untitled");
  name.TextAlign(Label::AlignRight);
  name.TextColor(RGB(0, 0, 255));
  name.Bold(true);
  name.Multiline(false);
  name.Selectable(false);

  PushButton& generate =
      MakeButton(*this, "btnGenerate", 411, 406, 167, "Generate Source Code", false, false, true, true);
  generate.Action = [this](PushButton& control) { btnGenerate_Action(control); };

  WindowSplitter& splitter = NewControl<WindowSplitter>("Splitter1");
  // Fills the gap between the lists, from 20 + 225 = 245 to 261. Its Open handler looks both lists
  // up by name, so they have to exist by then.
  splitter.SetBounds(246, 52, 14, 342);
  splitter.SetLocks(true, true, false, true);
  splitter.MinBeforeArea = 35;
  splitter.MinAfterArea = 35;
  splitter.Open = [this](WindowSplitter& control) { Splitter1_Open(control); };

  PushButton& dump = MakeButton(*this, "btnDump", 279, 406, 120, "Dump Database", false, false, true, true);
  dump.Action = [this](PushButton& control) { btnDump_Action(control); };

  InfoBar& bar = NewControl<InfoBar>("iBar");
  // InfoBar::Event_Open assigns its own size, position, locks, DoubleBuffer and background
  // erasing, replacing what was set before it runs; the colours and panel settings are not changed
  // there.
  bar.SetBounds(0, 435, 100, 15);
  bar.SetLocks(true, false, false, true);
  bar.Transparent(true);
  bar.AcceptFocus(false);
  bar.AcceptTabs = false;
  bar.UseFocusRing = false;
  bar.DoubleBuffer = false;
  bar.EraseBackground(false);
  bar.TextColor = RGB(102, 102, 102);
  bar.BackgroundColor = RGB(230, 230, 230);
  // Same colour as the background, so the frame and the line between the panels are drawn but do
  // not show.
  bar.OutlineColor = RGB(230, 230, 230);
  bar.NumberPanels(2);
  // Panel 2 shows this placeholder until the window's Event_Open writes the real version with
  // SetPanelText. Setting Text again would not replace it, since a panel keeps a text it has.
  bar.Text(std::string(kCredit) + ",Version x.x.x");
  // The bar upper-cases the letters. This property makes the version right-aligned at each paint,
  // even though Event_Open passes alignment 0 for it.
  bar.Orientation("l,r");

  PushButton& json = MakeButton(*this, "btnJSON", 165, 406, 93, "JSON Dump", false, false, true, true);
  json.Action = [this](PushButton& control) { btnJSON_Action(control); };

  PushButton& excel = MakeButton(*this, "btnExcel", 60, 406, 93, "Excel Dump", false, false, true, true);
  excel.Action = [this](PushButton& control) { btnExcel_Action(control); };
}

// The strings have to match the names given in CreateControls0, and the template argument the type
// created there.
PushButton& Main::loadDB() const { return ControlNamed<PushButton>("loadDB"); }
Listbox& Main::lbTables() const { return ControlNamed<Listbox>("lbTables"); }
Listbox& Main::lbCols() const { return ControlNamed<Listbox>("lbCols"); }
Label& Main::dbName() const { return ControlNamed<Label>("dbName"); }
PushButton& Main::btnGenerate() const { return ControlNamed<PushButton>("btnGenerate"); }
WindowSplitter& Main::Splitter1() const { return ControlNamed<WindowSplitter>("Splitter1"); }
PushButton& Main::btnDump() const { return ControlNamed<PushButton>("btnDump"); }
InfoBar& Main::iBar() const { return ControlNamed<InfoBar>("iBar"); }
PushButton& Main::btnJSON() const { return ControlNamed<PushButton>("btnJSON"); }
PushButton& Main::btnExcel() const { return ControlNamed<PushButton>("btnExcel"); }

// The names are those MainMenuBar's constructor gives its items; captions can differ, such as
// "&Delete" for EditClear.
MenuItem& Main::EditMenu() const { return MenuItemNamed("EditMenu"); }
MenuItem& Main::EditSelectAll() const { return MenuItemNamed("EditSelectAll"); }
MenuItem& Main::EditSeparator2() const { return MenuItemNamed("EditSeparator2"); }
MenuItem& Main::EditClear() const { return MenuItemNamed("EditClear"); }
MenuItem& Main::EditPaste() const { return MenuItemNamed("EditPaste"); }
MenuItem& Main::EditCopy() const { return MenuItemNamed("EditCopy"); }
MenuItem& Main::EditCut() const { return MenuItemNamed("EditCut"); }
MenuItem& Main::EditSeparator1() const { return MenuItemNamed("EditSeparator1"); }
MenuItem& Main::EditUndo() const { return MenuItemNamed("EditUndo"); }
MenuItem& Main::FileMenu() const { return MenuItemNamed("FileMenu"); }
QuitMenuItem& Main::FileQuit() const { return MenuItemNamed<QuitMenuItem>("FileQuit"); }
