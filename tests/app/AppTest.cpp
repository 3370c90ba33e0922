#include "tests/app/MainWindowTestSupport.h"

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
