/*
 * Keeps menu items in a tree of shared pointers and searches it by name.
 */
#include "framework/ui/MenuItem.h"

#include "framework/core/Text.h"

MenuItem::MenuItem(std::string name, std::string text, std::string shortcut)
    : Name(std::move(name)), Text(std::move(text)), Shortcut(std::move(shortcut)) {}

void MenuItem::Append(std::shared_ptr<MenuItem> item) { mItems.push_back(std::move(item)); }

MenuItem* MenuItem::FindItem(const std::string& name) const {
  for (const auto& item : mItems) {
    // An item is tested before its descendants, and those before its next sibling.
    if (TextEquals(item->Name, name)) return item.get();
    if (MenuItem* found = item->FindItem(name)) return found;
  }
  return nullptr;
}
