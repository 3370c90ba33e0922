#pragma once

#include <string>

#include "framework/ui/Color.h"
#include "framework/ui/Control.h"

class QLabel;

// A text label. It takes no focus and has a transparent background.
class Label : public ControlOf<Label> {
 public:
  // Text alignment, in the platform's numbering.
  static constexpr int AlignLeft = 0;
  static constexpr int AlignCenter = 1;
  static constexpr int AlignRight = 2;

  Label();

  std::string Text() const;
  void Text(const std::string& value);
  int TextAlign() const { return mTextAlign; }
  void TextAlign(int value);
  Color TextColor() const { return mTextColor; }
  void TextColor(Color value);
  bool Multiline() const;
  void Multiline(bool value);  // wraps at word boundaries
  bool Selectable() const { return mSelectable; }
  void Selectable(bool value);  // the user can select and copy the text

 private:
  QLabel* TheLabel() const;

  int mTextAlign = AlignLeft;
  Color mTextColor;
  bool mSelectable = false;
};
