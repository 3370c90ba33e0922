#pragma once

#include <string>
#include <string_view>

// Standard base64 (RFC 4648, with padding, no line breaks).
std::string EncodeBase64(std::string_view bytes);
void AppendBase64(std::string& out, std::string_view bytes);
