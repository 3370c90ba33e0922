#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/ui/Control.h"
#include "framework/ui/MenuItem.h"

class Graphics;
class QMainWindow;
class QWidget;

// A top-level window with a content area in which its controls sit at fixed
// coordinates (points), kept in place by their locks when the window is
// resized. Sizes are those of the content area; a menu bar comes on top.
//
// A resizeable window has a size grip in the bottom right corner of its
// content area (the corner controls leave free for it).
//
// Lifetime: a window is created with std::make_shared and opened with Open();
// while open it is in the framework's window list, which keeps it alive.
// Closing raises Event_Close, hides it and takes it off the list; the list lets
// go of it once no event handler runs any more (not in the yield of a running
// one), so a window may close itself from its own handlers. Everything runs on
// the user-interface thread.
class Window : public std::enable_shared_from_this<Window> {
 public:
  enum class PlacementType { Default, MainScreen };

  Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  std::string Title() const;
  void Title(const std::string& value);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  void Width(int value) { SetSize(value, mHeight); }
  void Height(int value) { SetSize(mWidth, value); }
  void SetSize(int width, int height);
  int MinWidth() const { return mMinWidth; }
  int MinHeight() const { return mMinHeight; }
  int MaxWidth() const { return mMaxWidth; }
  int MaxHeight() const { return mMaxHeight; }
  void MinWidth(int value);
  void MinHeight(int value);
  void MaxWidth(int value);
  void MaxHeight(int value);

  // Title bar and frame; they take effect when the window opens.
  bool Resizeable = true;
  bool CloseButton = true;
  bool MinimizeButton = true;
  bool MaximizeButton = true;
  PlacementType Placement = PlacementType::Default;  // where Open puts the window

  // The stored setting: Open shows the window when it is True.
  bool Visible() const { return mVisible; }
  void Visible(bool value);
  bool IsOpen() const { return mOpen; }

  // The menu bar shown at the top of the window (nil: none).
  std::shared_ptr<::MenuBar> MenuBar() const { return mMenuBar; }
  void MenuBar(std::shared_ptr<::MenuBar> bar);
  // The item of that name in the window's menu bar; NilObjectException when
  // there is none (or it is of another kind).
  template <class T = MenuItem>
  T& MenuItemNamed(const std::string& name) const {
    MenuItem* item = mMenuBar ? mMenuBar->FindItem(name) : nullptr;
    T* typed = dynamic_cast<T*>(item);
    if (!typed) throw NilObjectException("The menu bar has no item " + name + ".");
    return *typed;
  }

  // Registers the control under its name, places it in the content area and
  // keeps it for the window's lifetime. Controls are kept in the order added,
  // which is also their tab order.
  void AddControl(const std::string& name, std::shared_ptr<Control> control);
  // Creates a control of class T and adds it under that name.
  template <class T>
  T& NewControl(const std::string& name) {
    auto control = std::make_shared<T>();
    T& created = *control;
    AddControl(name, std::move(control));
    return created;
  }
  template <class T>
  T& ControlNamed(const std::string& name) const {
    T* typed = dynamic_cast<T*>(FindControl(name));
    if (!typed) throw NilObjectException("The window has no control " + name + ".");
    return *typed;
  }
  Control* FindControl(const std::string& name) const;

  // Opens the window: puts it on the window list, raises the controls' Open
  // events in their order, then the window's own Open, and then shows the
  // window when Visible (windows opened by those handlers stay in front).
  // Opening an open window only shows it.
  void Open();
  void Show();
  void Hide();
  // Closes the window (see above). Closing a closed window does nothing.
  void Close();
  void Refresh();

  // The toolkit's widgets (for the framework and for tests).
  QMainWindow* WindowWidget() const { return mWidget; }
  QWidget* ContentWidget() const { return mContent; }

  // Runs the window's paint under the default handling of exceptions.
  void Draw(Graphics& g);

 protected:
  virtual void Event_Open() {}
  virtual void Event_Close() {}
  // Paints the content area behind the controls.
  virtual void Event_Paint(Graphics&) {}

 private:
  friend class ContentArea;
  void ShowWidget();
  void ContentResized(int width, int height);
  void ApplySizeLimits();
  void ApplyFrame();
  int MenuBarHeight() const;

  QMainWindow* mWidget;
  QWidget* mContent;
  QWidget* mSizeGrip = nullptr;
  std::vector<std::shared_ptr<Control>> mControls;
  std::shared_ptr<::MenuBar> mMenuBar;
  std::string mTitle;
  int mWidth = 300, mHeight = 300;
  int mMinWidth = 64, mMinHeight = 64, mMaxWidth = 32000, mMaxHeight = 32000;
  bool mVisible = true;
  bool mOpen = false;
  bool mClosing = false;
};

// The open windows, the one opened last first.
size_t WindowCount();
std::shared_ptr<Window> WindowAt(size_t index);
// Closes every open window (last opened first) and lets them go: the end of
// the application.
void CloseAllWindows();
// Lets go of the windows closed so far (normally done by the event loop).
void ReleaseClosedWindows();

// A window class's implicit instance: the open window of class W, or else a
// new one, opened.
template <class W>
std::shared_ptr<W> ImplicitInstance() {
  for (size_t i = 0; i < WindowCount(); ++i)
    if (auto window = std::dynamic_pointer_cast<W>(WindowAt(i))) return window;
  auto window = std::make_shared<W>();
  window->Open();
  return window;
}
