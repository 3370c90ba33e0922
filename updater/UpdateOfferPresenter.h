#pragma once

#include <memory>
#include <vector>

namespace Ovra {

class UpdateChecker;
class UpdateInformation;

// What the update check needs of the update window, so the check stays free
// of the widget toolkit: whether an update window is open, and handing it an
// offer. The standard presenter is the update window, which the application
// installs at start; tests of the check install their own.
class UpdateOfferPresenter {
 public:
  virtual ~UpdateOfferPresenter() = default;
  virtual bool IsUpdateWindowOpen() = 0;
  // Opens (or reuses) the single update window and fills it with the offer;
  // the window keeps the checker alive while it is open.
  virtual void ChooseUpdate(const std::shared_ptr<UpdateChecker>& checker,
                            const std::vector<std::shared_ptr<UpdateInformation>>& updates) = 0;
};

// The presenter in force: the installed one, else the standard one. Without
// either, no update window is open and offering an update raises
// NilObjectException.
UpdateOfferPresenter& UpdateOffers();
// Installs a presenter (nil: the standard one again); returns the previous one.
std::unique_ptr<UpdateOfferPresenter> SetUpdateOfferPresenter(std::unique_ptr<UpdateOfferPresenter> presenter);
// Installs what makes the standard presenter.
using UpdateOfferPresenterFactory = std::unique_ptr<UpdateOfferPresenter> (*)();
void SetStandardUpdateOfferPresenter(UpdateOfferPresenterFactory factory);

}  // namespace Ovra
