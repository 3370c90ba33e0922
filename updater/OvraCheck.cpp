#include "updater/OvraCheck.h"

#include <memory>

#include "framework/core/BuildSettings.h"
#include "framework/core/SpecialFolder.h"
#include "updater/UpdateChecker.h"

namespace Ovra {

void OvraCheck(const std::string& folderName) {
  FolderItemPtr folder = SpecialFolder::ApplicationData()->Child(folderName);
  if (!folder->Exists()) folder->CreateAsFolder();
  auto checker = std::make_shared<UpdateChecker>(folder);
  checker->ServerPublicRSAKey = BuildSettings::ServerPublicRSAKey;
  checker->UpdateURL = BuildSettings::UpdateInformationURL;
  checker->Execute();
}

}  // namespace Ovra
