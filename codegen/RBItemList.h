#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Exceptions.h"

// The items of one kind in a class or module, in creation order. Items are
// only ever appended or all cleared, so the last one is always the one
// created last, which the last-item setters address.
template <class Item>
class RBItemList {
 public:
  explicit RBItemList(const char* kind) : mKind(kind) {}

  Item& New() { return mItems.emplace_back(); }
  // Raises OutOfBoundsException while the list is empty, changing nothing.
  Item& Last() {
    if (mItems.empty())
      throw OutOfBoundsException(std::string("Index -1 is out of bounds: no ") + mKind + " has been created yet.");
    return mItems.back();
  }
  int64_t LastIndex() const { return static_cast<int64_t>(mItems.size()) - 1; }
  size_t Count() const { return mItems.size(); }
  const Item& operator[](size_t index) const { return mItems[index]; }
  void Clear() { mItems.clear(); }

 private:
  std::vector<Item> mItems;
  const char* mKind;
};
