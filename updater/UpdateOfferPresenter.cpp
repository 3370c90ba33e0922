#include "updater/UpdateOfferPresenter.h"

#include <utility>

#include "framework/core/Exceptions.h"

namespace Ovra {

namespace {
std::unique_ptr<UpdateOfferPresenter>& Current() {
  static std::unique_ptr<UpdateOfferPresenter> presenter;
  return presenter;
}
UpdateOfferPresenterFactory gStandard = nullptr;

// Stands in while nothing is installed (a program without windows): no update
// window is open, and an offer has nowhere to go.
class NoUpdateWindow : public UpdateOfferPresenter {
 public:
  bool IsUpdateWindowOpen() override { return false; }
  void ChooseUpdate(const std::shared_ptr<UpdateChecker>&,
                    const std::vector<std::shared_ptr<UpdateInformation>>&) override {
    throw NilObjectException("No update window is installed to offer the update.");
  }
};
}  // namespace

UpdateOfferPresenter& UpdateOffers() {
  if (!Current() && gStandard) Current() = gStandard();
  if (Current()) return *Current();
  static NoUpdateWindow none;
  return none;
}

void SetStandardUpdateOfferPresenter(UpdateOfferPresenterFactory factory) { gStandard = factory; }

std::unique_ptr<UpdateOfferPresenter> SetUpdateOfferPresenter(std::unique_ptr<UpdateOfferPresenter> presenter) {
  std::swap(Current(), presenter);
  return presenter;
}

}  // namespace Ovra
