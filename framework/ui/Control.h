#pragma once

#include <functional>
#include <string>

class QWidget;
class Window;

// A control of a window: geometry in points of the window's content area,
// the edge locks, enabled and visible state and the text style. The control
// owns its toolkit widget. It belongs to one window once added there
// (Window::AddControl); its events are std::function members that the window
// wires when it creates the control, and every handler runs under the default
// handling of unhandled exceptions.
//
// Locks: a locked edge keeps its distance to the same edge of the window when
// the window is resized. Locked left and right, the control widens with the
// window; locked right only, it moves with the right edge (top and bottom the
// same way). The distances are taken again whenever code sets the geometry.
class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  const std::string& Name() const { return mName; }

  int Left() const { return mLeft; }
  int Top() const { return mTop; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  void Left(int value) { SetBounds(value, mTop, mWidth, mHeight); }
  void Top(int value) { SetBounds(mLeft, value, mWidth, mHeight); }
  void Width(int value) { SetBounds(mLeft, mTop, value, mHeight); }
  void Height(int value) { SetBounds(mLeft, mTop, mWidth, value); }
  void SetBounds(int left, int top, int width, int height);

  bool LockLeft() const { return mLockLeft; }
  bool LockTop() const { return mLockTop; }
  bool LockRight() const { return mLockRight; }
  bool LockBottom() const { return mLockBottom; }
  void LockLeft(bool value);
  void LockTop(bool value);
  void LockRight(bool value);
  void LockBottom(bool value);
  void SetLocks(bool left, bool top, bool right, bool bottom);

  bool Enabled() const;
  void Enabled(bool value);
  // The stored setting: a visible control in a hidden window is Visible.
  bool Visible() const { return mVisible; }
  void Visible(bool value);

  // Text style; "System" or the empty name and size 0 mean the toolkit's
  // default font and size.
  const std::string& TextFont() const { return mTextFont; }
  double TextSize() const { return mTextSize; }
  bool Bold() const { return mBold; }
  bool Italic() const { return mItalic; }
  bool Underline() const { return mUnderline; }
  void TextFont(const std::string& value);
  void TextSize(double value);
  void Bold(bool value);
  void Italic(bool value);
  void Underline(bool value);

  // The window the control belongs to; nil before it is added to one.
  Window* ParentWindow() const { return mWindow; }
  // Repaints the control soon (the erase flag is the toolkit's business).
  void Refresh(bool eraseBackground = true);

  // The toolkit's widget (for the framework and for tests).
  QWidget* Widget() const { return mWidget; }

 protected:
  // Takes ownership of the widget.
  explicit Control(QWidget* widget);

  // Raised once when the window opens, before the window's own Open.
  virtual void Event_Open() {}

 private:
  friend class Window;
  void AttachTo(Window& window, const std::string& name);
  void TakeDistances();
  void FollowWindowSize(int windowWidth, int windowHeight);
  void Place(int left, int top, int width, int height);
  void ApplyFont();

  QWidget* mWidget;
  Window* mWindow = nullptr;
  std::string mName;
  int mLeft = 0, mTop = 0, mWidth = 80, mHeight = 20;
  bool mLockLeft = true, mLockTop = true, mLockRight = false, mLockBottom = false;
  int mRightDistance = 0, mBottomDistance = 0;
  bool mVisible = true;
  bool mEnabled = true;
  std::string mTextFont = "System";
  double mTextSize = 0;
  bool mBold = false, mItalic = false, mUnderline = false;
};

// The base of a concrete control: the Open event typed with the control
// itself, so handlers receive their control as the first argument.
template <class Self>
class ControlOf : public Control {
 public:
  std::function<void(Self&)> Open;

 protected:
  using Control::Control;
  void Event_Open() override {
    if (Open) Open(static_cast<Self&>(*this));
  }
};
