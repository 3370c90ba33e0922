#include "updater/UpdateOfferPresenter.h"

namespace Ovra {

namespace {
// Until the update window exists: no window is ever open, and an offer is
// kept nowhere (the checker still records its result).
class NoWindowPresenter : public UpdateOfferPresenter {
 public:
  bool IsUpdateWindowOpen() override { return false; }
  void ChooseUpdate(const std::shared_ptr<UpdateChecker>&,
                    const std::vector<std::shared_ptr<UpdateInformation>>&) override {}
};
}  // namespace

std::unique_ptr<UpdateOfferPresenter> MakeUpdateWindowPresenter() { return std::make_unique<NoWindowPresenter>(); }

}  // namespace Ovra
