#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/core/FolderItem.h"
#include "framework/ui/Window.h"

class Graphics;
class InfoBar;
class Label;
class Listbox;
class PushButton;
class WindowSplitter;

// The main window: the load button, the open database's tables on the left,
// the clicked table's columns on the right with a splitter between them, the
// database name above the columns, the four action buttons along the bottom
// and the status bar. It owns the open-database state of ROVoriZivu for the
// run; closing it quits the application.
//
// Layout (window properties, controls and their wiring) is in MainLayout.cpp,
// the handlers in Main.cpp.
class Main : public Window {
 public:
  Main();

  // The implicit instance: the open main window, or a new one, opened.
  static std::shared_ptr<Main> Instance();

  // The update check run first when the window opens, with the updater's
  // folder name. Tests put their own in its place.
  static std::function<void(const std::string& folderName)> UpdateCheck;

  // Controls, by name.
  PushButton& loadDB() const;
  Listbox& lbTables() const;
  Listbox& lbCols() const;
  Label& dbName() const;
  PushButton& btnGenerate() const;
  WindowSplitter& Splitter1() const;
  PushButton& btnDump() const;
  InfoBar& iBar() const;
  PushButton& btnJSON() const;
  PushButton& btnExcel() const;

  // Items of the window's menu bar, by name.
  MenuItem& EditMenu() const;
  MenuItem& EditSelectAll() const;
  MenuItem& EditSeparator2() const;
  MenuItem& EditClear() const;
  MenuItem& EditPaste() const;
  MenuItem& EditCopy() const;
  MenuItem& EditCut() const;
  MenuItem& EditSeparator1() const;
  MenuItem& EditUndo() const;
  MenuItem& FileMenu() const;
  QuitMenuItem& FileQuit() const;

 protected:
  void Event_Close() override;
  void Event_Open() override;

 private:
  void Layout();
  void CreateControls();
  void CreateControls0();

  void loadDB_Action(PushButton& control);
  bool lbTables_CellClick(Listbox& control, int row, int column, int x, int y);
  void lbCols_Open(Listbox& control);
  bool lbCols_CellTextPaint(Listbox& control, Graphics& g, int row, int column, int x, int y);
  void btnGenerate_Action(PushButton& control);
  void Splitter1_Open(WindowSplitter& control);
  void btnDump_Action(PushButton& control);
  void btnJSON_Action(PushButton& control);
  void btnExcel_Action(PushButton& control);
  void popTables(const FolderItemPtr& file);
};
