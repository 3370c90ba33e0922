#include "framework/ui/Control.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "framework/ui/Fonts.h"
#include "framework/ui/Window.h"

Control::Control(QWidget* widget) : mWidget(widget) { mWidget->setGeometry(mLeft, mTop, mWidth, mHeight); }

Control::~Control() { delete mWidget; }

void Control::SetBounds(int left, int top, int width, int height) {
  Place(left, top, width, height);
  TakeDistances();
}

void Control::Place(int left, int top, int width, int height) {
  mLeft = left;
  mTop = top;
  mWidth = std::max(0, width);
  mHeight = std::max(0, height);
  mWidget->setGeometry(mLeft, mTop, mWidth, mHeight);
}

void Control::TakeDistances() {
  if (!mWindow) return;
  mRightDistance = mWindow->Width() - (mLeft + mWidth);
  mBottomDistance = mWindow->Height() - (mTop + mHeight);
}

void Control::FollowWindowSize(int windowWidth, int windowHeight) {
  int left = mLeft, top = mTop, width = mWidth, height = mHeight;
  if (mLockRight) {
    if (mLockLeft)
      width = windowWidth - mRightDistance - left;
    else
      left = windowWidth - mRightDistance - width;
  }
  if (mLockBottom) {
    if (mLockTop)
      height = windowHeight - mBottomDistance - top;
    else
      top = windowHeight - mBottomDistance - height;
  }
  Place(left, top, width, height);
}

void Control::LockLeft(bool value) { SetLocks(value, mLockTop, mLockRight, mLockBottom); }
void Control::LockTop(bool value) { SetLocks(mLockLeft, value, mLockRight, mLockBottom); }
void Control::LockRight(bool value) { SetLocks(mLockLeft, mLockTop, value, mLockBottom); }
void Control::LockBottom(bool value) { SetLocks(mLockLeft, mLockTop, mLockRight, value); }

void Control::SetLocks(bool left, bool top, bool right, bool bottom) {
  mLockLeft = left;
  mLockTop = top;
  mLockRight = right;
  mLockBottom = bottom;
  TakeDistances();
}

bool Control::Enabled() const { return mEnabled; }

void Control::Enabled(bool value) {
  mEnabled = value;
  mWidget->setEnabled(value);
}

void Control::Visible(bool value) {
  mVisible = value;
  // A widget without a parent would show as a window of its own.
  if (mWindow) mWidget->setVisible(value);
}

void Control::TextFont(const std::string& value) {
  mTextFont = value;
  ApplyFont();
}

void Control::TextSize(double value) {
  mTextSize = value;
  ApplyFont();
}

void Control::Bold(bool value) {
  mBold = value;
  ApplyFont();
}

void Control::Italic(bool value) {
  mItalic = value;
  ApplyFont();
}

void Control::Underline(bool value) {
  mUnderline = value;
  ApplyFont();
}

void Control::ApplyFont() {
  mWidget->setFont(ResolveFont(QApplication::font(mWidget), mTextFont, mTextSize, mBold, mItalic, mUnderline));
}

void Control::Refresh(bool) { mWidget->update(); }

void Control::AttachTo(Window& window, const std::string& name) {
  mWindow = &window;
  mName = name;
  mWidget->setParent(window.ContentWidget());
  mWidget->setGeometry(mLeft, mTop, mWidth, mHeight);
  mWidget->setVisible(mVisible);
  TakeDistances();
}
