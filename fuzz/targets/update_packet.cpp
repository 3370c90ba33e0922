/*
 * Passes each libFuzzer input unchanged to FuzzUpdatePacket; a finding leaves as an exception, not
 * through the return value.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/harness/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUpdatePacket({reinterpret_cast<const char*>(data), size});
  return 0;
}
