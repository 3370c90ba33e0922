#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "updater/BinaryInformation.h"
#include "updater/Information.h"

class Picture;

namespace Ovra {

// One offered version of the application, as the update server describes it
// in an element of the update packet's array.
class UpdateInformation : public Information {
 public:
  UpdateInformation() = default;
  // Filled from the JSON object by property name; a value of the wrong kind
  // raises (TypeMismatchException).
  explicit UpdateInformation(const JSONItem& data);

  std::string AppName;
  std::string ImageURL;
  std::shared_ptr<BinaryInformation> LinuxBinary;
  std::shared_ptr<BinaryInformation> MacBinary;
  std::string MinimumRequiredVersion;
  std::string ReleaseNotes;  // HTML
  bool RequiresPayment = false;
  bool UseTransparency = true;
  std::string Version;
  std::shared_ptr<BinaryInformation> WindowsBinary;

  // The picture at ImageURL, fetched on first use (5-second time-outs) and
  // kept; nil when there is none, and then asked for again next time.
  std::shared_ptr<Picture> Image();
  // The binary of the platform this program runs on (nil when absent).
  std::shared_ptr<BinaryInformation> PlatformBinary() const;
  // 0 development, 1 alpha, 2 beta: the first of d, a, b in Version; else 3.
  int64_t StageCode() const;
  // The ordering number of Version; raises OvraException when malformed.
  double VersionAsDouble() const;

  const std::vector<Property>& Properties() const override;

 protected:
  bool IsInvalid(std::string& reason) const override;

 private:
  std::shared_ptr<Picture> mImage;
};

}  // namespace Ovra
