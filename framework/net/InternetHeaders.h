#pragma once

#include <string>
#include <utility>
#include <vector>

// The header lines of an HTTP reply, in the order received.
class InternetHeaders {
 public:
  void AppendHeader(const std::string& name, const std::string& value);
  // The first value under name (letter case ignored); "" when absent.
  std::string Value(const std::string& name) const;
  size_t Count() const { return mHeaders.size(); }
  const std::string& Name(size_t index) const { return mHeaders.at(index).first; }
  const std::string& Value(size_t index) const { return mHeaders.at(index).second; }

 private:
  std::vector<std::pair<std::string, std::string>> mHeaders;
};
