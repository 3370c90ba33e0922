#pragma once

#include <xlsxwriter.h>

#include <string>

#include "framework/core/Exceptions.h"

// Raises the framework's exception for a failed libxlsxwriter call.
inline void CheckExcel(lxw_error error, const std::string& what) {
  if (error == LXW_NO_ERROR) return;
  std::string message = what + ": " + lxw_strerror(error);
  if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE) throw OutOfBoundsException(message, error);
  throw IOException(message, error);
}
