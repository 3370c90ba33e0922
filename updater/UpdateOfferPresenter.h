#pragma once

#include <memory>
#include <vector>

namespace Ovra {

class UpdateChecker;
class UpdateInformation;

// What the update check needs of the update window, so the check stays free
// of the widget toolkit: whether an update window is open, and handing it an
// offer. The standard presenter is the update window (updatewindow/); tests
// of the check install their own.
class UpdateOfferPresenter {
 public:
  virtual ~UpdateOfferPresenter() = default;
  virtual bool IsUpdateWindowOpen() = 0;
  // Opens (or reuses) the single update window and fills it with the offer;
  // the window keeps the checker alive while it is open.
  virtual void ChooseUpdate(const std::shared_ptr<UpdateChecker>& checker,
                            const std::vector<std::shared_ptr<UpdateInformation>>& updates) = 0;
};

// The presenter in force: the installed one, else the update window's.
UpdateOfferPresenter& UpdateOffers();
// Installs a presenter (nil: the update window's again); returns the previous one.
std::unique_ptr<UpdateOfferPresenter> SetUpdateOfferPresenter(std::unique_ptr<UpdateOfferPresenter> presenter);
// The update window's presenter (defined with the window).
std::unique_ptr<UpdateOfferPresenter> MakeUpdateWindowPresenter();

}  // namespace Ovra
