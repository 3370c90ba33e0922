#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/FolderItem.h"

class JSONItem;
class Picture;

namespace Ovra {

class UpdateInformation;

// The update check: fetches the signed update packet from UpdateURL, checks
// its marker and RSA signature, keeps the records newer than the running
// version that fit this platform, the allowed stage and the skip list, sets
// Result and hands the offer to the update window. Failures become a "Try
// Again" / "Later" dialog through the dialog service.
//
// The skip list lives in the preferences file "Ovra_Preferences" of the folder
// given at construction: loaded then, written when the checker is destroyed.
// Hold the checker in a std::shared_ptr: the update window keeps it alive
// while it shows the offer. User-interface thread only.
class UpdateChecker : public std::enable_shared_from_this<UpdateChecker> {
 public:
  enum class ResultType : int64_t {
    NotChecked = -9999,
    WindowAlreadyOpen = -100,
    PlatformNotSupported = -70,
    AppFolderNotWritable = -50,
    CheckFailed = -1,
    NoUpdate = 0,
    OnlyIgnoredUpdates = 1,
    UpdateOffered = 2,
    RequiredUpdateOffered = 3,
  };
  // Bits of AllowedInteraction.
  static constexpr int64_t InteractionErrorDialog = 8;
  static constexpr int64_t InteractionUpdateWindow = 128;
  // A reply longer than this is no update packet and is not read further.
  static constexpr int64_t kMaximumPacketBytes = 10 * 1024 * 1024;

  explicit UpdateChecker(const FolderItemPtr& preferencesFolder);
  ~UpdateChecker();  // writes the preferences file; reports nothing
  UpdateChecker(const UpdateChecker&) = delete;
  UpdateChecker& operator=(const UpdateChecker&) = delete;

  uint32_t AllowedInteraction = 0xFFFF;
  int64_t AllowedStage = 0;  // lowest stage offered: 0 development ... 3 final
  bool AllowRedirection = false;
  std::shared_ptr<Picture> DefaultImage;
  bool DefaultUseTransparency = true;
  bool HonorIgnored = true;
  bool QuitOnCancelIfRequired = true;
  std::string ServerPublicRSAKey;  // hexadecimal DER
  std::string UpdateURL;

  // Declared for the window's use; nothing raises them.
  std::function<void()> ReadyToInstall;
  std::function<void()> RequiredUpdateDeclined;

  bool UpdateWindowIsOpen() const;
  bool DryRun() const { return mDryRun; }
  // The check. A blank UpdateURL raises OvraException.
  void Execute();
  void IgnoreVersion(const std::string& version);
  void ResetIgnored() { IgnoreVersionsPref.clear(); }
  ResultType Result() const { return mResult; }
  // The record processing of a given packet body as a dry run: no fetch, no
  // signature check, every newer-than-nothing record offered.
  void TestUpdate(const std::string& data);
  static bool OSIsSupported() { return true; }
  // Splits a packet at its first line break (CR, LF or CR LF): the signature
  // line before it, the body after it; without one, all is signature line.
  static void SeparatePacket(const std::string& packet, std::string& signatureLine, std::string& body);

 private:
  bool HandleError(const std::string& msg);
  bool IsAllowed(int64_t flag) const;
  static std::vector<std::string> JSONToStringArray(const JSONItem& j);
  void LoadPrefs();
  bool ProcessUpdateData(const std::string& data);
  void SavePrefs();
  static JSONItem StringArrayToJSON(const std::vector<std::string>& values);

  std::vector<std::string> IgnoreVersionsPref;
  bool mDryRun = false;
  ResultType mResult = ResultType::NotChecked;
  FolderItemPtr PrefFile;
};

}  // namespace Ovra
