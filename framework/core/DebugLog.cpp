/*
 * Writes one line to standard error, adding the line break.
 */
#include "framework/core/DebugLog.h"

#include <cstdio>

void DebugLog(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }
