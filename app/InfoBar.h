#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/Canvas.h"
#include "framework/ui/Color.h"

class Graphics;

// The status bar along the bottom of a window: a flat strip in equal panels,
// each showing one line of text aligned left, right or centred. Configured by
// three comma-separated properties (NumberPanels, Text, Orientation); each
// setter sets the panels up again and repaints. At run time SetPanelText
// changes one panel. With two or more panels the alignments are taken again
// from Orientation at every paint, so an alignment given to SetPanelText
// lasts until the next paint; with one panel it stays.
//
// The Canvas events Paint and Open are raised for the owner after the bar's
// own handling.
class InfoBar : public Canvas {
 public:
  InfoBar();

  Color TextColor = RGB(0x66, 0x66, 0x66);
  Color BackgroundColor = RGB(0xFF, 0xFF, 0xFF);
  Color OutlineColor = RGB(0xE6, 0xE6, 0xE6);
  // The text of each panel, index 0 = panel 1.
  std::vector<std::string> PanelText;

  int64_t NumberPanels() const { return mNumberPanels; }
  void NumberPanels(int64_t value);
  const std::string& Text() const { return mText; }
  void Text(const std::string& value);  // panel texts separated by ","
  const std::string& Orientation() const { return mOrientation; }
  void Orientation(const std::string& value);  // "L", "R" or "C" per panel, separated by ","

  // panel is 1-based; alignment 0 left, 1 right, 2 centred, anything else
  // keeps the panel's alignment. A panel above NumberPanels is ignored.
  void SetPanelText(int64_t panel, const std::string& text, int64_t alignment);
  // The empty text for a panel outside 1 to NumberPanels.
  std::string GetPanelText(int64_t panel) const;

 protected:
  void Event_Paint(Graphics& g) override;
  void Event_Open() override;

 private:
  void DrawStrings(Graphics& g);
  void DrawPanels(Graphics& g);
  void SetupPanelOrientation();
  void SetupPanelText();
  void SetUp();

  std::string PrintFont;
  int64_t yPos = 0;
  int64_t mNumberPanels = 1;
  int64_t MaxTextWidth = 0;
  std::string mText;
  int64_t PanelStep = 0;
  std::string mOrientation = "L";
  std::vector<std::string> POrient;
  int64_t TextSize = 0;
};
