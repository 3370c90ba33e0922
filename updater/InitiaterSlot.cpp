#include "updater/InitiaterSlot.h"

#include "framework/core/Exceptions.h"
#include "updater/UpdateInitiater.h"

namespace Ovra {

namespace {
InitiaterSlot gSlot = nullptr;

std::shared_ptr<UpdateInitiater>* Slot() { return gSlot ? gSlot() : nullptr; }
}  // namespace

void SetInitiaterSlot(InitiaterSlot slot) { gSlot = slot; }

void StartUpdate(std::shared_ptr<UpdateInitiater> initiater) {
  std::shared_ptr<UpdateInitiater>* slot = Slot();
  if (!slot) throw NilObjectException("The application object does not exist.");
  *slot = std::move(initiater);
}

void CancelUpdate() {
  // Without an application object nothing can have been stored.
  std::shared_ptr<UpdateInitiater>* slot = Slot();
  if (!slot || !*slot) return;
  (*slot)->Cancel();
  *slot = nullptr;
}

}  // namespace Ovra
