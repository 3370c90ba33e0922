#pragma once

#include <string>

#include "updater/Information.h"

namespace Ovra {

// One platform's download of an update record: the zip archive's address,
// its MD5 hash and the name of the executable inside the new application.
class BinaryInformation : public Information {
 public:
  BinaryInformation() = default;
  explicit BinaryInformation(bool isExecutableNameRequired);
  BinaryInformation(bool isExecutableNameRequired, const JSONItem& data);

  std::string URL;
  std::string Hash;
  std::string ExecutableName;

  // The download's file name: the last "/" field of URL, percent-decoded. ""
  // when that is no plain file name (empty, ".", "..", or holding "/", "\" or
  // a NUL), so it can never act as a path.
  std::string FileName() const;

  const std::vector<Property>& Properties() const override;
  JSONItem ToJSON() const override;

 protected:
  bool IsInvalid(std::string& reason) const override;

 private:
  bool IsExecutableNameRequired = false;
};

}  // namespace Ovra
