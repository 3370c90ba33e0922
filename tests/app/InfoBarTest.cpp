/*
 * Checks how the info bar places itself in a window and what it draws for its panels. The fixture
 * puts a bar into a window 598 wide and 450 high; a test opens the window, sets panels, texts and
 * letters, then draws into a RecordingGraphics and compares the recorded calls. Opening gives the
 * bar a width of 584 and a height of 18, and the expected positions in the drawing tests are
 * worked out from these.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "app/InfoBar.h"
#include "framework/ui/PainterGraphics.h"
#include "framework/ui/Window.h"
#include "tests/support/RecordingGraphics.h"

namespace {

// A bar as a window holds it, opened so its own setup has run.
class InfoBarTest : public testing::Test {
 protected:
  // The window is not opened here, because some tests set the bar up first or work on its panels
  // without opening at all.
  void SetUp() override {
    window = std::make_shared<Window>();
    window->SetSize(598, 450);
    bar = std::make_shared<InfoBar>();
    window->AddControl("bar", bar);
  }
  void TearDown() override { CloseAllWindows(); }

  // Paints the bar into a recording graphics of the bar's size.
  RecordingGraphics Paint() {
    // The size is read from the bar at each paint, so a test that needs the laid-out width has to
    // open the window before it calls this.
    RecordingGraphics g(bar->Width(), bar->Height());
    bar->Draw(g);
    return g;
  }
  // Paints afresh on each call, so two calls in a row also show whether a setting outlasts a
  // paint.
  std::vector<RecordingGraphics::Call> Strings() { return Paint().Calls("DrawString"); }

  std::shared_ptr<Window> window;
  std::shared_ptr<InfoBar> bar;
};

TEST_F(InfoBarTest, OpeningLaysTheBarAlongTheWindowsBottomEdge) {
  // These values differ from the ones expected below, so the checks prove that opening replaces
  // them: top 435, width 100 and height 15 become 432, 584 and 18.
  bar->SetBounds(0, 435, 100, 15);
  bar->SetLocks(true, false, false, true);
  window->Open();
  EXPECT_EQ(bar->Left(), 0);
  EXPECT_EQ(bar->Height(), 18);
  EXPECT_EQ(bar->Width(), 598 - 14);
  EXPECT_EQ(bar->Top(), 450 - 18);
  EXPECT_TRUE(bar->LockLeft() && bar->LockRight() && bar->LockBottom() && !bar->LockTop());
  EXPECT_FALSE(bar->AcceptFocus());
  // It keeps that place when the window grows.
  window->SetSize(700, 500);
  // With left, right and bottom locked, the bar stretches sideways and moves down: the width
  // becomes 686 and the top 482, while the height stays 18.
  EXPECT_EQ(bar->Width(), 700 - 14);
  EXPECT_EQ(bar->Top(), 500 - 18);
  ASSERT_EQ(bar->PanelText.size(), 1u) << "opening sets the panels up when no setter ran";
  EXPECT_EQ(Paint().calls.front().font, "Gill Sans");
  EXPECT_EQ(Paint().calls.front().size, 13);
}

TEST_F(InfoBarTest, TwoPanelsLeftAndRight) {
  window->Open();
  bar->NumberPanels(2);
  bar->Text("ab,cde");
  bar->Orientation("l,r");
  RecordingGraphics g = Paint();
  // Half the bar's width, 292, is where the second panel begins; its text area starts 2 further in
  // and is 4 narrower, 288.
  const int step = 584 / 2;

  auto fills = g.Calls("FillRect");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].color, RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(fills[0].width, 584);
  EXPECT_EQ(fills[0].height, 18);
  auto frame = g.Calls("DrawRect");
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].color, RGB(0xE6, 0xE6, 0xE6));

  auto lines = g.Calls("DrawLine");
  // Two panels need one divider, at x 292 over the full height; the outer edges belong to the
  // frame.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x, step);
  EXPECT_EQ(lines[0].x2, step);
  EXPECT_EQ(lines[0].y, 0);
  EXPECT_EQ(lines[0].y2, 18);

  auto strings = g.Calls("DrawString");
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].text, "ab");
  EXPECT_EQ(strings[0].x, 2);
  EXPECT_EQ(strings[1].text, "cde");
  // The text's start plus its three characters must reach 292 + 2 + 288 = 582, which is 2 short of
  // the bar's right edge.
  EXPECT_EQ(strings[1].x + 3 * g.CharWidth, step + 2 + (step - 4)) << "right-aligned: ends at the panel's text edge";
  for (const auto& call : strings) {
    EXPECT_EQ(call.wrapWidth, step - 4);
    EXPECT_TRUE(call.condensed);
    EXPECT_EQ(call.color, RGB(0x66, 0x66, 0x66));
  }
}

TEST_F(InfoBarTest, BaselineIsTheTruncatedFormulaOfTheFontMetrics) {
  window->Open();
  RecordingGraphics g(bar->Width(), 18);
  g.FontHeight = 15.3;
  g.FontAscent = 12.1;
  bar->Text("x");
  // Draws with the fixed metrics set above, whose result has a fraction, so the check below tells
  // truncating from rounding up.
  bar->Draw(g);
  // (18 - 15.3) / 2 + (12.1 + 15.3) / 2 - 2 = 13.05
  EXPECT_EQ(g.Calls("DrawString").at(0).y, 13);

  // With the real font of size 13.
  QImage image(bar->Width(), 18, QImage::Format_RGB32);
  QPainter painter(&image);
  PainterGraphics real(painter, bar->Width(), 18, QFont());
  real.TextFont = "Gill Sans";
  real.TextSize = 13;
  QFontMetricsF metrics(real.CurrentFont());
  // The same formula on the real font's metrics; the cast drops the fraction as the bar is
  // expected to.
  auto expected = static_cast<int>((18 - metrics.height()) / 2 + (metrics.ascent() + metrics.height()) / 2 - 2);
  // The recorder is given the real font's height and ascent, so the bar computes its baseline from
  // the same numbers as the expected value. The painter graphics above serves only to resolve the
  // font.
  RecordingGraphics probe(bar->Width(), 18);
  probe.FontHeight = metrics.height();
  probe.FontAscent = metrics.ascent();
  bar->Draw(probe);
  EXPECT_EQ(probe.Calls("DrawString").at(0).y, expected);
}

TEST_F(InfoBarTest, SetPanelTextAlignmentLastsUntilTheNextPaintWithSeveralPanels) {
  window->Open();
  bar->NumberPanels(2);
  bar->Text("a,b");
  bar->Orientation("l,r");
  // The 0 passed here asks for another alignment than the panel's letter "r", so the x checked
  // below shows which of the two wins at the paint.
  bar->SetPanelText(2, "v", 0);
  EXPECT_EQ(bar->GetPanelText(2), "v");
  const int step = 584 / 2;
  auto strings = Strings();
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[1].text, "v");
  // The single character is 6 wide, so it starts at 292 + 2 + 288 - 6 = 576; left-aligned it would
  // start at 294.
  EXPECT_EQ(strings[1].x, step + 2 + (step - 4) - 6) << "still right-aligned: Orientation is applied again";
}

TEST_F(InfoBarTest, WithOnePanelSetPanelTextAlignmentStays) {
  window->Open();
  bar->SetPanelText(1, "xy", 2);
  // Two paints are needed: the first could still be centred even if painting reset the alignment
  // afterwards.
  for (int paint = 0; paint < 2; ++paint) {
    auto strings = Strings();
    ASSERT_EQ(strings.size(), 1u);
    // Centred in the bar's text width of 584 - 4 from x = 2.
    EXPECT_EQ(strings[0].x, static_cast<int>(2 + 580 / 2.0 - 12 / 2.0));
    EXPECT_EQ(strings[0].wrapWidth, 580);
  }
}

TEST_F(InfoBarTest, PanelsThatHoldATextKeepItWhenTextIsSetAgain) {
  bar->NumberPanels(2);
  bar->SetPanelText(1, "a", 0);
  // Only the second panel is still empty, so "d" goes in and "c" is dropped.
  bar->Text("c,d");
  EXPECT_EQ(bar->PanelText, (std::vector<std::string>{"a", "d"}));
  // A comma inside a panel's text stays within that panel.
  bar->SetPanelText(2, "x,y", 0);
  // Both panels are filled by now, so neither "e" nor "f" is taken.
  bar->Text("e,f");
  EXPECT_EQ(bar->PanelText, (std::vector<std::string>{"a", "x,y"}));
  // Fewer panels drop the last ones.
  bar->NumberPanels(1);
  EXPECT_EQ(bar->PanelText, (std::vector<std::string>{"a"}));
}

TEST_F(InfoBarTest, OrientationLettersPerPanel) {
  window->Open();
  bar->NumberPanels(3);
  bar->Text("a,b,c");
  struct Case {
    const char* orientation;
    size_t drawn;   // panels with a text drawn
    double thirdX;  // x of the last drawn text
  };
  // Integer division makes this 194, so the third panel's text area starts at 2 * 194 + 2 = 390
  // and is 190 wide. Centring a character 6 wide gives 390 + 95 - 3 = 482.
  const int step = 584 / 3;
  const Case cases[] = {
      {"r", 3, 2.0 * step + 2},                                 // fewer letters: the rest is "L"
      {"l,l,c,r,r", 3, 2.0 * step + 2 + (step - 4) / 2.0 - 3},  // extra letters are ignored
      {"L,x,L", 2, 2.0 * step + 2},                             // an unknown letter leaves its panel blank
  };
  for (const Case& c : cases) {
    bar->Orientation(c.orientation);
    auto strings = Strings();
    ASSERT_EQ(strings.size(), c.drawn) << c.orientation;
    // The last recorded text is the third panel's in each case, even where the middle panel draws
    // nothing.
    EXPECT_EQ(strings.back().x, static_cast<int>(c.thirdX)) << c.orientation;
  }
}

TEST_F(InfoBarTest, NoPanelsDrawsTheStripOnlyAndIgnoresEveryPanel) {
  window->Open();
  bar->NumberPanels(0);
  bar->Text("a,b");
  bar->SetPanelText(1, "x", 0);
  RecordingGraphics g = Paint();
  EXPECT_EQ(g.Calls("FillRect").size(), 1u);
  EXPECT_EQ(g.Calls("DrawRect").size(), 1u);
  EXPECT_TRUE(g.Calls("DrawLine").empty());
  EXPECT_TRUE(g.Calls("DrawString").empty());
  // Panel numbers start at 1, so -1 and 0 are outside the range whatever the count; with no panels
  // 1 and 2 are too.
  for (int panel = -1; panel <= 2; ++panel) EXPECT_EQ(bar->GetPanelText(panel), "");
}

TEST_F(InfoBarTest, APanelAboveTheCountIsIgnored) {
  bar->NumberPanels(2);
  bar->Text("a,b");
  bar->SetPanelText(3, "c", 0);
  EXPECT_EQ(bar->PanelText, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(bar->GetPanelText(3), "");
}

TEST_F(InfoBarTest, ATextTooWideForItsPanelStaysInsideIt) {
  window->Open();
  bar->NumberPanels(2);
  bar->Orientation("r,c");
  // At 6 per character the text is 1200 wide against a text area of 288. Plain right alignment
  // would start it at 2 + 288 - 1200 = -910, so the start has to be held at the panel's left text
  // edge.
  std::string wide(200, 'w');
  bar->Text(wide + "," + wide);
  const int step = 584 / 2;
  auto strings = Strings();
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].x, 2);
  EXPECT_EQ(strings[1].x, step + 2);
  EXPECT_EQ(strings[1].wrapWidth, step - 4);
}

TEST_F(InfoBarTest, TheOwnersPaintHandlerRunsAfterTheStripBeforeThePanels) {
  window->Open();
  bar->Text("a");
  std::vector<size_t> seen;
  // The cast holds because the graphics handed to the handler is the recorder given to Draw. The
  // handler notes how many calls were recorded before it ran.
  bar->Paint = [&](Canvas&, Graphics& g) { seen.push_back(static_cast<RecordingGraphics&>(g).calls.size()); };
  RecordingGraphics g = Paint();
  EXPECT_EQ(seen, (std::vector<size_t>{2}));  // the fill and the frame
  // The third call is the one panel's text; a single panel has no divider.
  EXPECT_EQ(g.calls.size(), 3u);
}

}  // namespace
