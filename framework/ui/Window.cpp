/*
 * Drives a top-level window through a Qt main window: the frame's close request and the content
 * area's resize and paint events come back into Window, which passes them on to controls and event
 * handlers. Two lists of shared pointers carry ownership: Open puts a window at the head of the
 * open list, and Close moves it to the closed list until ReleaseClosedWindows. SetSize and Qt's
 * resize events both end in ContentResized, which keeps the stored size and the controls in step.
 * Open runs the handlers before it shows the window itself.
 */
#include "framework/ui/Window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSizeGrip>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <iterator>

#include "framework/core/EventHandlerScope.h"
#include "framework/core/UnhandledException.h"
#include "framework/ui/PainterGraphics.h"
#include "framework/ui/QtMenuBar.h"

namespace {

std::vector<std::shared_ptr<Window>>& OpenWindows() {
  static std::vector<std::shared_ptr<Window>> windows;
  return windows;
}

// Holds what Close took off the open list, so a window closed by its own handler still exists when
// that handler returns.
std::vector<std::shared_ptr<Window>>& ClosedWindows() {
  static std::vector<std::shared_ptr<Window>> windows;
  return windows;
}

class WindowFrame : public QMainWindow {
 public:
  explicit WindowFrame(Window& window) : mWindow(window) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    mWindow.Close();
  }

 private:
  Window& mWindow;
};

// Runs an action once, the first time a shown window is exposed (mapped by
// the window system); it goes with the window.
class OnFirstExpose : public QObject {
 public:
  OnFirstExpose(QWindow* window, std::function<void()> action) : QObject(window), mAction(std::move(action)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (mAction && event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      // Emptied before it runs: raising windows may bring further expose events here, and the
      // mAction test then skips them. A moved-from std::function has unspecified content, hence
      // the explicit nullptr; deleteLater keeps the filter alive until this call has returned.
      auto action = std::move(mAction);
      mAction = nullptr;
      deleteLater();
      action();
    }
    return false;
  }

 private:
  std::function<void()> mAction;
};

}  // namespace

// The content area: reports its size to the window and paints its background
// through the window's paint event.
class ContentArea : public QWidget {
 public:
  // The class sits outside the unnamed namespace because Window befriends the global ContentArea,
  // which lets it call the private ContentResized.
  explicit ContentArea(Window& window) : mWindow(window) {}

 protected:
  void resizeEvent(QResizeEvent*) override { mWindow.ContentResized(width(), height()); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PainterGraphics g(painter, width(), height(), font());
    mWindow.Draw(g);
  }

 private:
  Window& mWindow;
};

Window::Window() : mWidget(new WindowFrame(*this)), mContent(new ContentArea(*this)) {
  mWidget->setCentralWidget(mContent);
  SetSize(mWidth, mHeight);
  ApplySizeLimits();
}

Window::~Window() {
  // A control someone else still holds keeps its widget, without a window.
  for (auto& control : mControls) {
    // A count of 1 means this list is the sole owner. The loop must bind by reference, as a copied
    // pointer would itself add to the count. Without setParent(nullptr), deleting mWidget would
    // delete the held control's widget too.
    if (control.use_count() > 1) {
      control->mWidget->setParent(nullptr);
      control->mWindow = nullptr;
    }
  }
  mControls.clear();
  // Widgets outlive nothing: once the toolkit has gone (a window released at
  // the very end of the process) they are gone with it.
  if (QCoreApplication::instance()) delete mWidget;
}

std::string Window::Title() const { return mTitle; }

void Window::Title(const std::string& value) {
  mTitle = value;
  mWidget->setWindowTitle(QString::fromStdString(value));
}

void Window::SetSize(int width, int height) {
  // The upper bound is raised to the minimum because std::clamp needs low <= high: with minimum
  // 500 and maximum 400, a request for 450 gives 500.
  width = std::clamp(width, mMinWidth, std::max(mMinWidth, mMaxWidth));
  height = std::clamp(height, mMinHeight, std::max(mMinHeight, mMaxHeight));
  if (!Resizeable && mOpen) mContent->setFixedSize(width, height);
  mContent->resize(width, height);
  mWidget->resize(width, height + MenuBarHeight());
  // Qt holds back the resize event of a hidden widget, so the new size is recorded and passed to
  // the controls here; a later event with the same size returns early.
  ContentResized(width, height);
}

void Window::MinWidth(int value) {
  mMinWidth = value;
  ApplySizeLimits();
}

void Window::MinHeight(int value) {
  mMinHeight = value;
  ApplySizeLimits();
}

void Window::MaxWidth(int value) {
  mMaxWidth = value;
  ApplySizeLimits();
}

void Window::MaxHeight(int value) {
  mMaxHeight = value;
  ApplySizeLimits();
}

void Window::ApplySizeLimits() {
  // An open window that is not resizeable is pinned to its current content size, and the four
  // limits are set aside.
  if (!Resizeable && mOpen) {
    mContent->setFixedSize(mWidth, mHeight);
    return;
  }
  mContent->setMinimumSize(mMinWidth, mMinHeight);
  mContent->setMaximumSize(std::max(mMinWidth, mMaxWidth), std::max(mMinHeight, mMaxHeight));
}

// Runs before Open shows the window, since setWindowFlags hides a visible widget.
// CustomizeWindowHint drops Qt's default decorations, leaving those named here.
void Window::ApplyFrame() {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
  if (CloseButton) flags |= Qt::WindowCloseButtonHint;
  if (MinimizeButton) flags |= Qt::WindowMinimizeButtonHint;
  if (MaximizeButton && Resizeable) flags |= Qt::WindowMaximizeButtonHint;
  mWidget->setWindowFlags(flags);
}

int Window::MenuBarHeight() const {
  QWidget* bar = mWidget->menuWidget();
  // isHidden rather than isVisible: a bar in a window not yet shown is not visible, though its
  // height already counts. With a bar 22 high, a content height of 300 needs a frame of 322.
  return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

void Window::ContentResized(int width, int height) {
  if (width == mWidth && height == mHeight) return;
  // Stored before the controls follow, so code they run reads the new Width and Height.
  mWidth = width;
  mHeight = height;
  for (auto& control : mControls) control->FollowWindowSize(width, height);
  if (mSizeGrip) mSizeGrip->move(width - mSizeGrip->width(), height - mSizeGrip->height());
}

void Window::Visible(bool value) {
  if (!mOpen) {
    mVisible = value;
    return;
  }
  if (value)
    Show();
  else
    Hide();
}

void Window::MenuBar(std::shared_ptr<::MenuBar> bar) {
  mMenuBar = std::move(bar);
  QWidget* old = mWidget->menuWidget();
  mWidget->setMenuWidget(mMenuBar ? CreateQtMenuBar(*mMenuBar, mWidget) : nullptr);
  delete old;
  // The content size stays the same; the frame grows or shrinks by the change in bar height.
  SetSize(mWidth, mHeight);
}

void Window::AddControl(const std::string& name, std::shared_ptr<Control> control) {
  Deref(control).AttachTo(*this, name);
  mControls.push_back(std::move(control));
}

// Among duplicate names the control added first wins; nullptr means no match.
Control* Window::FindControl(const std::string& name) const {
  for (const auto& control : mControls)
    if (control->Name() == name) return control.get();
  return nullptr;
}

void Window::Open() {
  if (mOpen) {
    if (mVisible) ShowWidget();
    return;
  }
  mOpen = true;
  // The window must already belong to a shared_ptr, or shared_from_this throws std::bad_weak_ptr.
  // The local pointer also keeps it alive if a handler closes it.
  auto self = shared_from_this();
  auto& open = OpenWindows();
  open.insert(open.begin(), self);
  auto controls = mControls;  // a handler may add controls
  // Controls added by a handler get no Event_Open from this loop, which walks the copy.
  for (auto& control : controls) RunEventHandler([&] { control->Event_Open(); });
  ApplyFrame();
  ApplySizeLimits();
  if (Resizeable) {
    mSizeGrip = new QSizeGrip(mContent);
    mSizeGrip->resize(mSizeGrip->sizeHint());
    mSizeGrip->move(mWidth - mSizeGrip->width(), mHeight - mSizeGrip->height());
    mSizeGrip->show();
  }
  if (Placement == PlacementType::MainScreen) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      // With an available area of 1920 x 1080 at the origin the centre is (959, 539), so a 300 x
      // 300 frame goes to (809, 389).
      QPoint centre = screen->availableGeometry().center();
      mWidget->move(centre.x() - mWidget->width() / 2, centre.y() - mWidget->height() / 2);
    }
  }
  RunEventHandler([&] { Event_Open(); });
  // Shown once its Open has run, so the window never shows its controls
  // half set up; windows that Open opened stay in front of it, the one
  // opened last foremost.
  if (!mOpen || !mVisible) return;
  ShowWidget();
  // Windows opened later stand before self, and walking backwards from self yields them oldest
  // first: the list C, B, self, A gives B, C, so C is raised last and ends foremost.
  std::vector<std::weak_ptr<Window>> opened(std::make_reverse_iterator(std::find(open.begin(), open.end(), self)),
                                            open.rend());
  // Weak pointers, so a pending expose action keeps no window alive. mOpen is tested too, because
  // a closed window can still exist on the closed list.
  auto bringOpenedToFront = [opened] {
    for (const auto& weak : opened)
      if (auto window = weak.lock(); window && window->mOpen && window->mVisible) window->ShowWidget();
  };
  bringOpenedToFront();
  // A window manager maps this window later and then puts it in front with
  // the focus, over what was raised before; so once more when it is on screen.
  if (!opened.empty()) new OnFirstExpose(mWidget->windowHandle(), bringOpenedToFront);
}

void Window::ShowWidget() {
  mWidget->show();
  mWidget->raise();
  mWidget->activateWindow();
}

void Window::Show() {
  // Set first, because Open returns without showing a window whose mVisible is false.
  mVisible = true;
  if (!mOpen)
    Open();
  else
    ShowWidget();
}

void Window::Hide() {
  mVisible = false;
  mWidget->hide();
}

void Window::Close() {
  // mClosing turns away a Close called from Event_Close; during that handler the window is still
  // open and listed.
  if (!mOpen || mClosing) return;
  mClosing = true;
  auto self = shared_from_this();
  RunEventHandler([&] { Event_Close(); });
  mWidget->hide();
  mOpen = false;
  auto& open = OpenWindows();
  open.erase(std::remove(open.begin(), open.end(), self), open.end());
  auto& closed = ClosedWindows();
  closed.push_back(self);
  // One release empties the whole list, so the first entry alone schedules it; a second window
  // closed before then finds size 2 and just joins.
  if (closed.size() == 1) WhenNoEventHandlerRuns(ReleaseClosedWindows);
  mClosing = false;
}

// Queues a repaint, so Event_Paint runs later from the event loop, not inside this call.
void Window::Refresh() { mContent->update(); }

void Window::Draw(Graphics& g) {
  RunEventHandler([&] { Event_Paint(g); });
}

size_t WindowCount() { return OpenWindows().size(); }

std::shared_ptr<Window> WindowAt(size_t index) {
  if (index >= OpenWindows().size()) throw OutOfBoundsException("There is no window " + std::to_string(index) + ".");
  return OpenWindows()[index];
}

void CloseAllWindows() {
  while (!OpenWindows().empty()) OpenWindows().front()->Close();
  // Does not wait for the event loop; a release still scheduled then finds nothing left to let go.
  ReleaseClosedWindows();
}

void ReleaseClosedWindows() {
  // Released after the swap: a destructor may close further windows.
  std::vector<std::shared_ptr<Window>> closing;
  // The swap leaves the shared list empty, so a window closed by a destructor becomes its first
  // entry and schedules another release.
  closing.swap(ClosedWindows());
}
