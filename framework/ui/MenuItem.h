#pragma once

#include <memory>
#include <string>
#include <vector>

// One entry of a menu, or a menu holding entries. The caption marks its
// mnemonic with "&" ("&&" for an ampersand); the caption "-" makes the item a
// separator. Shortcuts are written "Cmd+Q": "Cmd" is the platform's command
// key (Ctrl on Linux and Windows).
//
// What an item does when chosen depends on its kind and name: a QuitMenuItem
// quits the application; items named EditUndo, EditCut, EditCopy, EditPaste,
// EditClear and EditSelectAll act on the focused text field and, with
// AutoEnable, are enabled only when that field can do it.
class MenuItem {
 public:
  MenuItem(std::string name, std::string text, std::string shortcut = "");
  virtual ~MenuItem() = default;

  std::string Name;
  std::string Text;
  std::string Shortcut;
  bool AutoEnable = true;
  bool Visible = true;

  bool IsSeparator() const { return Text == "-"; }

  void Append(std::shared_ptr<MenuItem> item);
  const std::vector<std::shared_ptr<MenuItem>>& Items() const { return mItems; }

  // The item of that name among this item's descendants (depth first, in
  // order), or nil.
  MenuItem* FindItem(const std::string& name) const;

 private:
  std::vector<std::shared_ptr<MenuItem>> mItems;
};

class QuitMenuItem : public MenuItem {
 public:
  using MenuItem::MenuItem;
};

// A menu bar: its items are the menus along the bar.
class MenuBar : public MenuItem {
 public:
  explicit MenuBar(std::string name) : MenuItem(std::move(name), "") {}
};
