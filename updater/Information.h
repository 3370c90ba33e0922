#pragma once

#include <string>

#include "framework/json/JSONItem.h"
#include "updater/Properties.h"

namespace Ovra {

// The base of the update records: a validity test with a reason, and the
// conversion back to JSON.
class Information : public PropertyOwner {
 public:
  Information() = default;
  // Asks IsInvalid with an empty reason; the reason it leaves is kept.
  bool IsValid() const;
  // The reason found by the last IsValid.
  std::string InvalidReason() const { return mInvalidReason; }
  // A JSON object with every public stored property: records as their own
  // ToJSON, nil records left out.
  virtual JSONItem ToJSON() const;

 protected:
  // Answered by the subclass: true means invalid, with the reason set.
  virtual bool IsInvalid(std::string& /*reason*/) const { return false; }

 private:
  mutable std::string mInvalidReason;
};

}  // namespace Ovra
