#include "updater/UpdateInformation.h"

#include "framework/core/Text.h"
#include "framework/image/Picture.h"
#include "framework/regex/RegEx.h"
#include "updater/HTTPSSocket.h"
#include "updater/OvraLocale.h"
#include "updater/VersionNumbers.h"

namespace Ovra {

UpdateInformation::UpdateInformation(const JSONItem& data) {
  JSONToProperties(data, *this);
  if (data.HasName("MacBinary")) MacBinary = std::make_shared<BinaryInformation>(false, data.Child("MacBinary"));
  if (data.HasName("WindowsBinary"))
    WindowsBinary = std::make_shared<BinaryInformation>(true, data.Child("WindowsBinary"));
  if (data.HasName("LinuxBinary")) LinuxBinary = std::make_shared<BinaryInformation>(true, data.Child("LinuxBinary"));
}

const std::vector<Property>& UpdateInformation::Properties() const {
  using U = UpdateInformation;
  static const std::vector<Property> properties = {
      StringProperty("AppName", &U::AppName),
      StringProperty("ImageURL", &U::ImageURL),
      InformationProperty("LinuxBinary", &U::LinuxBinary),
      InformationProperty("MacBinary", &U::MacBinary),
      StringProperty("MinimumRequiredVersion", &U::MinimumRequiredVersion),
      StringProperty("ReleaseNotes", &U::ReleaseNotes),
      BooleanProperty("RequiresPayment", &U::RequiresPayment),
      BooleanProperty("UseTransparency", &U::UseTransparency),
      StringProperty("Version", &U::Version),
      InformationProperty("WindowsBinary", &U::WindowsBinary),
  };
  return properties;
}

std::shared_ptr<Picture> UpdateInformation::Image() {
  if (mImage) return mImage;
  std::string url = Trim(ImageURL);
  if (url.empty()) return nullptr;
  try {
    HTTPSSocket socket;
    url = socket.GetRedirectAddress(url, 5, 5);
    std::string data = socket.Get(url, 5);
    if (!data.empty()) mImage = Picture::FromData(data);
  } catch (const RuntimeException&) {
    // No picture is no failure: the window simply shows none.
  }
  return mImage;
}

std::shared_ptr<BinaryInformation> UpdateInformation::PlatformBinary() const {
#if defined(__APPLE__)
  return MacBinary;
#elif defined(_WIN32)
  return WindowsBinary;
#else
  return LinuxBinary;
#endif
}

int64_t UpdateInformation::StageCode() const {
  static RegEx stageLetter("[dab]");
  auto match = stageLetter.Search(Version);
  if (!match) return 3;
  std::string letter = Lowercase(match->SubExpressionString(0));
  return letter == "d" ? 0 : letter == "a" ? 1 : 2;
}

double UpdateInformation::VersionAsDouble() const { return VersionToDouble(Version); }

bool UpdateInformation::IsInvalid(std::string& reason) const {
  static RegEx versionForm(R"((?mi-Us)\A\d+(\.\d+){0,2}(?:[dab]\d+|\x20\(\d+\))?\z)");
  if (!versionForm.Search(Version)) {
    reason =
        OvraLocale::kVersionMustBeInFormReason() + ": 1, 1.2, 1.2.3, 1.2d4, 1.2a4, 1.2b4, 1.2.4b4, 1.3.4 (232), etc.";
    return true;
  }
  if (Trim(AppName).empty()) {
    reason = OvraLocale::kMissingAppNameReason();
    return true;
  }
  const std::pair<const char*, const std::shared_ptr<BinaryInformation>*> binaries[] = {
      {"Mac ", &MacBinary}, {"Windows ", &WindowsBinary}, {"Linux ", &LinuxBinary}};
  for (const auto& [platform, binary] : binaries) {
    if (*binary && !(*binary)->IsValid()) {
      reason = platform + OvraLocale::kBinaryInfoInvalidReason() + ": " + (*binary)->InvalidReason();
      return true;
    }
  }
  return false;
}

}  // namespace Ovra
