#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/Fixtures.h"
#include "updater/UpdateOfferPresenter.h"

// The development key pair of tools/dev-keys.
std::string DevPrivateKeyPath();
std::string DevPublicKeyHex();
// An update packet for body, made by the signing tool with the given key.
std::string SignedPacket(const std::string& body, const std::string& privateKeyPath = DevPrivateKeyPath());
// A fresh RSA private key (PEM file in dir), for signatures of another key.
std::string NewPrivateKey(const TempDir& dir);

// Stands in for the update window: records the offers handed to it.
class RecordingPresenter : public Ovra::UpdateOfferPresenter {
 public:
  struct Offer {
    std::shared_ptr<Ovra::UpdateChecker> checker;
    std::vector<std::string> versions;
  };
  bool windowOpen = false;
  std::vector<Offer> offers;

  bool IsUpdateWindowOpen() override { return windowOpen; }
  void ChooseUpdate(const std::shared_ptr<Ovra::UpdateChecker>& checker,
                    const std::vector<std::shared_ptr<Ovra::UpdateInformation>>& updates) override;
};

// Installs a recording presenter for the lifetime of the scope.
class PresenterScope {
 public:
  PresenterScope();
  ~PresenterScope();
  RecordingPresenter& operator*() const { return *mPresenter; }
  RecordingPresenter* operator->() const { return mPresenter; }

 private:
  RecordingPresenter* mPresenter;
};

// A record as the update server writes it; platform "linux" or "mac".
std::string Record(const std::string& version, const std::string& platform = "linux", const std::string& minimum = "");
