#pragma once

#include <memory>

namespace Ovra {

class UpdateInitiater;

// Where an armed initiater waits for the end of the run: the application
// object's, which the application installs at start. Nil while there is no
// application object.
using InitiaterSlot = std::shared_ptr<UpdateInitiater>* (*)();
void SetInitiaterSlot(InitiaterSlot slot);

// Arms the replacement at the end of the run: the slot holds initiater. An
// initiater stored there before is released, not cancelled. Raises
// NilObjectException without an application object.
void StartUpdate(std::shared_ptr<UpdateInitiater> initiater);
// Cancels the initiater in the slot, if any, and clears it.
void CancelUpdate();

}  // namespace Ovra
