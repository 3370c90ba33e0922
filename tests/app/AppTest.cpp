#include "tests/app/MainWindowTestSupport.h"
#include "updater/InitiaterSlot.h"

namespace {

// Records whether the application's pending initiater was still held when
// the window closed.
class WatchingWindow : public Window {
 public:
  std::weak_ptr<Ovra::UpdateInitiater> watched;
  bool* heldAtClose = nullptr;

 protected:
  void Event_Close() override { *heldAtClose = !watched.expired(); }
};

TEST_F(MainWindowTest, TheApplicationReleasesItsInitiaterAtTeardownAfterTheWindowsClosed) {
  EXPECT_EQ(&App::Instance(), app.get());
  auto initiater = std::make_shared<Ovra::UpdateInitiater>();  // disarmed: its release runs nothing
  std::weak_ptr<Ovra::UpdateInitiater> watch = initiater;
  app->UpdateInitiater = std::move(initiater);
  bool heldAtClose = false;
  auto other = std::make_shared<WatchingWindow>();
  other->watched = watch;
  other->heldAtClose = &heldAtClose;
  other->Open();
  other.reset();
  window.reset();

  app.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(heldAtClose) << "the windows close first";
  EXPECT_EQ(WindowCount(), 0u);
  EXPECT_THROW(App::Instance(), NilObjectException);
}

}  // namespace

// The application holds what the updater arms.
using Ovra::UpdateInitiater;

TEST(StartUpdate, StoresAndCancelUpdateDisarms) {
  auto app = std::make_unique<App>();
  auto first = std::make_shared<UpdateInitiater>();
  auto second = std::make_shared<UpdateInitiater>();
  FolderItemPtr folder = FolderItem::FromPath("/nonexistent/New.app");
  first->ReplacementAppFolder = folder;
  second->ReplacementAppFolder = folder;

  Ovra::CancelUpdate();  // nothing stored: nothing happens
  Ovra::StartUpdate(first);
  EXPECT_EQ(app->UpdateInitiater, first);
  Ovra::StartUpdate(second);  // the first is released, not cancelled
  EXPECT_EQ(app->UpdateInitiater, second);
  EXPECT_EQ(first->ReplacementAppFolder, folder);
  Ovra::CancelUpdate();
  EXPECT_EQ(app->UpdateInitiater, nullptr);
  EXPECT_EQ(second->ReplacementAppFolder, nullptr);
}
