#include "updater/UpdateOfferPresenter.h"

#include <utility>

#include "framework/core/LogicGuard.h"

namespace Ovra {

namespace {
std::unique_ptr<UpdateOfferPresenter>& Current() {
  static std::unique_ptr<UpdateOfferPresenter> presenter;
  return presenter;
}
}  // namespace

UpdateOfferPresenter& UpdateOffers() {
  if (!Current()) Current() = MakeUpdateWindowPresenter();
  return *Current();
}

std::unique_ptr<UpdateOfferPresenter> SetUpdateOfferPresenter(std::unique_ptr<UpdateOfferPresenter> presenter) {
  std::swap(Current(), presenter);
  return presenter;
}

}  // namespace Ovra
