#pragma once

#include <string>
#include <string_view>

// Percent-decoding of a URL component: "%40" becomes "@"; a "%" not followed
// by two hexadecimal digits stays as it is. "+" is not a blank here.
std::string DecodeURLComponent(std::string_view text);
