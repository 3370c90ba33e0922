/*
 * Supplies the update tests with signed packets, keys, server records and a presenter that
 * remembers the offers it gets. Packets and fresh keys come from external tools, and a tool that
 * fails shows up as a test failure with its output.
 */
#include "tests/updatecheck/PacketFixture.h"

#include <gtest/gtest.h>

#include "framework/core/Text.h"
#include "framework/shell/Shell.h"
#include "updater/UpdateInformation.h"

std::string DevPrivateKeyPath() { return std::string(VANTREL_SOURCE_DIR) + "/tools/dev-keys/dev-private.pem"; }

std::string DevPublicKeyHex() {
  // Trimmed, so that a line end in the file does not become part of the key.
  return Trim(ReadFile(FolderItem::FromPath(std::string(VANTREL_SOURCE_DIR) + "/tools/dev-keys/dev-public.hex")));
}

std::string SignedPacket(const std::string& body, const std::string& privateKeyPath) {
  TempDir dir;
  WriteFile(dir.Child("body.json"), body);
  Shell shell;
  shell.Execute("/bin/bash", {std::string(VANTREL_SOURCE_DIR) + "/tools/sign-update-packet.sh",
                              dir.Child("body.json")->NativePath(), privateKeyPath, dir.Child("packet")->NativePath()});
  // EXPECT instead of ASSERT, because ASSERT can only return from void functions. After a failure
  // the code runs on to the read below.
  EXPECT_EQ(shell.ErrorCode(), 0) << shell.Result();
  return ReadFile(dir.Child("packet"));
}

std::string NewPrivateKey(const TempDir& dir) {
  std::string path = dir.Child("other-private.pem")->NativePath();
  Shell shell;
  shell.Execute("/usr/bin/openssl", {"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", path});
  EXPECT_EQ(shell.ErrorCode(), 0) << shell.Result();
  return path;
}

void RecordingPresenter::ChooseUpdate(const std::shared_ptr<Ovra::UpdateChecker>& checker,
                                      const std::vector<std::shared_ptr<Ovra::UpdateInformation>>& updates) {
  // The offer shares ownership of the checker, which therefore lives until offers is cleared or
  // the presenter goes.
  Offer offer{checker, {}};
  for (const auto& update : updates) offer.versions.push_back(update->Version);
  offers.push_back(offer);
}

PresenterScope::PresenterScope() {
  auto presenter = std::make_unique<RecordingPresenter>();
  // The raw pointer is taken before ownership moves away, and is good only while this presenter
  // stays installed.
  mPresenter = presenter.get();
  Ovra::SetUpdateOfferPresenter(std::move(presenter));
}

PresenterScope::~PresenterScope() { Ovra::SetUpdateOfferPresenter(nullptr); }

std::string Record(const std::string& version, const std::string& platform, const std::string& minimum) {
  std::string binary = R"({"URL": "http://127.0.0.1:1/dl/Vantrel.zip", "Hash": "0", "ExecutableName": "Vantrel"})";
  std::string text = R"({"AppName": "Vantrel", "Version": ")" + version + "\"";
  if (!minimum.empty()) text += R"(, "MinimumRequiredVersion": ")" + minimum + "\"";
  // Any platform other than "mac" gives a LinuxBinary. Record("1.2", "mac") yields AppName,
  // Version "1.2" and MacBinary, without a MinimumRequiredVersion.
  text += platform == "mac" ? R"(, "MacBinary": )" : R"(, "LinuxBinary": )";
  return text + binary + "}";
}
