/*
 * Builds the File and Edit menus item by item, in the order shown, and keeps one shared bar for
 * the whole run.
 */
#include "app/MainMenuBar.h"

MainMenuBar::MainMenuBar() : MenuBar("MainMenuBar") {
  auto fileMenu = std::make_shared<MenuItem>("FileMenu", "&File");
  fileMenu->Append(std::make_shared<QuitMenuItem>("FileQuit", "&Quit", "Cmd+Q"));
  Append(fileMenu);

  auto editMenu = std::make_shared<MenuItem>("EditMenu", "&Edit");
  editMenu->Append(std::make_shared<MenuItem>("EditUndo", "&Undo", "Cmd+Z"));
  // Separators need distinct names too, because Main looks its items up by name.
  editMenu->Append(std::make_shared<MenuItem>("EditSeparator1", "-"));
  editMenu->Append(std::make_shared<MenuItem>("EditCut", "Cu&t", "Cmd+X"));
  editMenu->Append(std::make_shared<MenuItem>("EditCopy", "&Copy", "Cmd+C"));
  editMenu->Append(std::make_shared<MenuItem>("EditPaste", "&Paste", "Cmd+V"));
  editMenu->Append(std::make_shared<MenuItem>("EditClear", "&Delete"));
  editMenu->Append(std::make_shared<MenuItem>("EditSeparator2", "-"));
  editMenu->Append(std::make_shared<MenuItem>("EditSelectAll", "Select &All", "Cmd+A"));
  Append(editMenu);
}

std::shared_ptr<MainMenuBar> MainMenuBar::Instance() {
  // The static holds a reference of its own, so the bar stays alive when a window or the App lets
  // go of it.
  static std::shared_ptr<MainMenuBar> instance = std::make_shared<MainMenuBar>();
  return instance;
}
