#pragma once

#include <string>

// A line for the developer in the system's debug log (standard error), not
// for the user.
void DebugLog(const std::string& line);
