#include "framework/net/InternetHeaders.h"

#include "framework/core/Text.h"

void InternetHeaders::AppendHeader(const std::string& name, const std::string& value) {
  mHeaders.emplace_back(name, value);
}

std::string InternetHeaders::Value(const std::string& name) const {
  for (const auto& [key, value] : mHeaders) {
    if (TextEquals(key, name)) return value;
  }
  return "";
}
