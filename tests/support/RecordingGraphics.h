/*
 * Turns drawing calls into records instead of pixels. Each drawing override starts from Current,
 * which copies the inherited colour, weight, font and size as they are at that moment, then adds
 * its own arguments and appends the record, so the order of the records is the order of drawing. A
 * test may change the public metrics before it paints and reads the records afterwards, all of
 * them or by operation.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/ui/Graphics.h"

// A Graphics double for paint algorithms: fixed metrics (every byte of text is
// CharWidth wide), and every drawing call recorded with the pen state in force
// when it was made.
class RecordingGraphics : public Graphics {
 public:
  struct Call {
    std::string op;                // "FillRect", "DrawRect", "DrawLine", "DrawString", "DrawPicture"
    double x = 0, y = 0;           // rectangle origin, line start, text origin
    double width = 0, height = 0;  // rectangle size
    double x2 = 0, y2 = 0;         // line end; a picture's source width and height
    // The address of the caller's picture, not a copy: good for comparing, but to be dereferenced
    // only while that picture lives.
    const Picture* picture = nullptr;
    std::string text;
    double wrapWidth = 0;
    bool condensed = false;
    Color color;
    bool bold = false;
    std::string font;
    double size = 0;
  };

  RecordingGraphics(int width, int height) : mWidth(width), mHeight(height) {}

  double CharWidth = 6;
  double FontHeight = 16;
  double FontAscent = 12;
  std::vector<Call> calls;

  // Copies the matching records in drawing order; an op that was not drawn, or is misspelt, gives
  // an empty vector rather than an error.
  std::vector<Call> Calls(const std::string& op) const {
    std::vector<Call> found;
    for (const Call& call : calls)
      if (call.op == op) found.push_back(call);
    return found;
  }

  int Width() const override { return mWidth; }
  int Height() const override { return mHeight; }
  double TextHeight() const override { return FontHeight; }
  double TextAscent() const override { return FontAscent; }
  // Counts bytes, not characters: with the default 6, "abc" is 18 wide and a single two-byte UTF-8
  // letter is 12.
  double StringWidth(const std::string& text) const override { return CharWidth * static_cast<double>(text.size()); }

  void FillRect(double x, double y, double width, double height) override {
    Call call = Current("FillRect");
    call.x = x, call.y = y, call.width = width, call.height = height;
    calls.push_back(call);
  }
  void DrawRect(double x, double y, double width, double height) override {
    Call call = Current("DrawRect");
    call.x = x, call.y = y, call.width = width, call.height = height;
    calls.push_back(call);
  }
  void DrawLine(double x1, double y1, double x2, double y2) override {
    Call call = Current("DrawLine");
    call.x = x1, call.y = y1, call.x2 = x2, call.y2 = y2;
    calls.push_back(call);
  }
  void DrawString(const std::string& text, double x, double y, double wrapWidth, bool condensed) override {
    Call call = Current("DrawString");
    call.text = text, call.x = x, call.y = y, call.wrapWidth = wrapWidth, call.condensed = condensed;
    calls.push_back(call);
  }
  // The two unnamed arguments are dropped, so a test cannot check them here.
  void DrawPicture(const Picture& picture, double x, double y, double width, double height, double, double,
                   double sourceWidth, double sourceHeight) override {
    Call call = Current("DrawPicture");
    call.picture = &picture;
    call.x = x, call.y = y, call.width = width, call.height = height, call.x2 = sourceWidth, call.y2 = sourceHeight;
    calls.push_back(call);
  }

 private:
  // Fields that an operation does not fill keep their defaults, so a zero width may just mean that
  // the operation has none.
  Call Current(const std::string& op) const {
    Call call;
    call.op = op;
    call.color = ForeColor;
    call.bold = Bold;
    call.font = TextFont;
    call.size = TextSize;
    return call;
  }

  int mWidth;
  int mHeight;
};
