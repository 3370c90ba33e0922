/*
 * Keeps one text and one alignment letter per panel in two parallel lists and draws them as a
 * strip. The property setters rebuild the lists from the comma-separated settings, and opening
 * does so if there are no texts yet. A paint runs in a fixed order: font and baseline, background,
 * base event, panel geometry, texts. The geometry step leaves the panel step and the text width in
 * fields that the text step reads.
 */
#include "app/InfoBar.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/Window.h"

namespace {
// A negative panel count gives no entries, where the plain cast would give a huge size.
size_t EntryCount(int64_t count) { return static_cast<size_t>(std::max<int64_t>(0, count)); }
}  // namespace

InfoBar::InfoBar() = default;

void InfoBar::NumberPanels(int64_t value) {
  mNumberPanels = value;
  SetUp();
}

void InfoBar::Text(const std::string& value) {
  mText = value;
  SetUp();
}

void InfoBar::Orientation(const std::string& value) {
  mOrientation = value;
  SetUp();
}

void InfoBar::SetUp() {
  // Texts come first: the alignment step fills only as many entries as PanelText has.
  SetupPanelText();
  SetupPanelOrientation();
  Refresh(true);
}

void InfoBar::SetPanelText(int64_t panel, const std::string& text, int64_t alignment) {
  if (mNumberPanels < panel || panel < 1) return;
  size_t index = static_cast<size_t>(panel - 1);
  PanelText.at(index) = text;
  switch (alignment) {
    case 0:
      POrient.at(index) = "L";
      break;
    case 1:
      POrient.at(index) = "R";
      break;
    case 2:
      POrient.at(index) = "C";
      break;
    default:
      break;
  }
  Refresh(true);
}

std::string InfoBar::GetPanelText(int64_t panel) const {
  if (panel < 1 || panel > mNumberPanels) return "";
  return PanelText.at(static_cast<size_t>(panel - 1));
}

void InfoBar::Event_Open() {
  PrintFont = "Gill Sans";
  Height(18);
  Window* window = ParentWindow();
  if (!window) throw NilObjectException("The status bar belongs to no window.");
  Width(window->Width() - 14);
  // Text size and top edge are computed from the height, so it has to be set before them; 18 gives
  // a text size of 13.
  TextSize = Height() - 5;
  Left(0);
  Top(window->Height() - Height());
  SetLocks(true, false, true, true);
  Visible(true);
  Enabled(true);
  UseFocusRing = false;
  AcceptFocus(false);
  AcceptTabs = false;
  DoubleBuffer = true;
  EraseBackground(true);
  if (PanelText.empty()) {
    SetupPanelText();
    SetupPanelOrientation();
  }
  Canvas::Event_Open();
}

void InfoBar::Event_Paint(Graphics& g) {
  g.TextFont = PrintFont;
  g.TextSize = static_cast<double>(TextSize);
  // The font is set first because these measures depend on it. Height 18, text height 16 and
  // ascent 12 give 1 + 14 - 2 = 13.
  yPos = static_cast<int64_t>((g.Height() - g.TextHeight()) / 2 + (g.TextAscent() + g.TextHeight()) / 2 - 2);
  g.ForeColor = BackgroundColor;
  g.FillRect(0, 0, g.Width(), g.Height());
  g.ForeColor = OutlineColor;
  g.DrawRect(0, 0, g.Width(), g.Height());
  Canvas::Event_Paint(g);
  DrawPanels(g);
  DrawStrings(g);
}

// The panel loops run inside a paint, where handing control to the event loop
// could start another paint of the same bar; they are a few passes long and
// do not yield.
void InfoBar::DrawPanels(Graphics& g) {
  int64_t count = std::max<int64_t>(1, mNumberPanels);
  if (count == 1) {
    MaxTextWidth = g.Width() - 4;
    PanelStep = 0;
    return;
  }
  // Truncated to whole pixels: a width of 584 with two panels gives a step of 292, a line at x 292
  // and 288 for the text, 2 free on either side.
  PanelStep = static_cast<int64_t>(static_cast<double>(Width()) / static_cast<double>(count));
  MaxTextWidth = PanelStep - 4;
  g.ForeColor = OutlineColor;
  for (int64_t k = 1; k <= count - 1; ++k) {
    double x = static_cast<double>(k * PanelStep);
    g.DrawLine(x, 0, x, g.Height());
  }
  SetupPanelOrientation();
}

void InfoBar::DrawStrings(Graphics& g) {
  g.ForeColor = TextColor;
  double width = static_cast<double>(MaxTextWidth);
  // PanelText is public and can be resized from outside, so the shortest length bounds the loop.
  size_t count = std::min({EntryCount(NumberPanels()), PanelText.size(), POrient.size()});
  for (size_t i = 0; i < count; ++i) {
    const std::string& text = PanelText[i];
    const std::string& orientation = POrient[i];
    // With 584 in two panels, a right-aligned text 60 wide in panel 2 starts at 294 + 288 - 60 =
    // 522.
    double x = static_cast<double>(static_cast<int64_t>(i) * PanelStep + 2);
    // A text too wide for its panel is drawn shortened to the panel's width,
    // so it is placed by that width and stays inside its own panel.
    double textWidth = std::min(g.StringWidth(text), width);
    if (TextEquals(orientation, "L"))
      g.DrawString(text, x, static_cast<double>(yPos), width, true);
    else if (TextEquals(orientation, "R"))
      g.DrawString(text, std::trunc(x + width - textWidth), static_cast<double>(yPos), width, true);
    else if (TextEquals(orientation, "C"))
      g.DrawString(text, std::trunc(x + width / 2 - textWidth / 2), static_cast<double>(yPos), width, true);
  }
}

void InfoBar::SetupPanelText() {
  // A panel that already holds a text keeps it; only empty panels take the
  // new Text.
  std::vector<std::string> old = PanelText;
  PanelText.resize(EntryCount(NumberPanels()));
  std::vector<std::string> parts = Split(Text(), ",");
  // With panels "A" and "", a new Text of "X,Y" ends up as "A" and "Y".
  for (size_t i = 0; i < parts.size() && i < PanelText.size(); ++i) PanelText[i] = parts[i];
  for (size_t i = 0; i < old.size() && i < PanelText.size(); ++i)
    if (!old[i].empty()) PanelText[i] = old[i];
}

void InfoBar::SetupPanelOrientation() {
  POrient.resize(EntryCount(mNumberPanels));
  std::vector<std::string> parts = Split(mOrientation, ",");
  size_t i = 0;
  for (; i < parts.size() && i < PanelText.size() && i < POrient.size(); ++i) POrient[i] = Uppercase(parts[i]);
  // i carries on from the loop above, so panels without a letter become left-aligned: "l,r" on
  // three panels gives L, R, L.
  for (; i < PanelText.size() && i < POrient.size(); ++i) POrient[i] = "L";
}
