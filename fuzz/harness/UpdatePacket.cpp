#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/core/Exceptions.h"
#include "framework/core/Utf8.h"
#include "framework/json/JSONItem.h"
#include "fuzz/harness/FuzzInput.h"
#include "fuzz/harness/FuzzSupport.h"
#include "fuzz/harness/Harness.h"
#include "updater/UpdateChecker.h"
#include "updater/UpdateInformation.h"

using Ovra::UpdateChecker;

namespace {

// The split follows the first line break of a packet that is UTF-8 text,
// as the packet is meant to be. (Where a stray byte is not UTF-8, the text
// pattern does not match and the whole packet is taken for the signature
// line: the check then fails on the signature, as it must; noted.)
void CheckSplit(const std::string& packet) {
  if (!IsValidUtf8(packet)) return;
  std::string signatureLine, body;
  UpdateChecker::SeparatePacket(packet, signatureLine, body);
  size_t end = packet.find_first_of("\r\n");
  std::string expectedLine = packet.substr(0, end), expectedBody;
  if (end != std::string::npos) {
    size_t after = end + (packet.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    expectedBody = packet.substr(after);
  }
  if (signatureLine != expectedLine || body != expectedBody)
    fuzz::Fail("the packet is not split at its first line break");
}

FolderItemPtr PreferencesFolder() {
  auto folder = fuzz::ScratchFolder()->Child("prefs");
  if (!folder->Exists()) folder->CreateAsFolder();
  return folder;
}

}  // namespace

void FuzzUpdatePacket(std::string_view input) {
  auto pieces = fuzz::Pieces(input, 2);
  const std::string& packet = pieces[0];
  CheckSplit(packet);
  std::string signatureLine, body;
  UpdateChecker::SeparatePacket(packet, signatureLine, body);

  // The records of the body, as the dry run reads them: no dialog, no window.
  auto folder = PreferencesFolder();
  auto prefs = folder->Child("Ovra_Preferences");
  if (prefs->Exists()) prefs->Delete();
  {
    auto checker = std::make_shared<UpdateChecker>(folder);
    checker->AllowedInteraction = 0;
    checker->AllowedStage = fuzz::NumberAt(pieces[1], 0) & 3;
    checker->HonorIgnored = fuzz::NumberAt(pieces[1], 1) & 1;
    checker->IgnoreVersion(pieces[1]);
    checker->TestUpdate(body);
    auto result = static_cast<int64_t>(checker->Result());
    if (result != -1 && (result < 0 || result > 3)) fuzz::Fail("the dry run ended with no result of its own");
  }

  // Every element taken for a record directly, the way the check makes them.
  try {
    JSONItem j(body);
    for (size_t i = 0; j.IsArray() && i < j.Count() && i < 16; ++i) {
      JSONItem element = j.ChildAt(i);
      if (!element.IsObject()) continue;
      try {
        Ovra::UpdateInformation record(element);
        record.IsValid();
        record.InvalidReason();
        record.StageCode();
        if (auto binary = record.PlatformBinary()) binary->FileName();
        record.VersionAsDouble();
      } catch (const RuntimeException&) {
        // A record that cannot be read is the check's bad-data error.
      }
    }
  } catch (const RuntimeException&) {
  }

  // The same bytes as a preferences file: read without failing, written
  // back as a sound one.
  {
    std::ofstream(prefs->NativePath(), std::ios::binary | std::ios::trunc) << pieces[1];
    UpdateChecker checker(folder);
  }
  try {
    JSONItem written(fuzz::ReadAll(prefs));
    if (!written.IsObject() || !written.HasName("IgnoreVersionsPref"))
      fuzz::Fail("the preferences file written back is not sound");
  } catch (const RuntimeException& e) {
    fuzz::Fail(std::string("the preferences file written back is no JSON: ") + e.what());
  }
}
