/*
 * Drops three capabilities from the calling thread's effective set on construction and writes the
 * saved set back on destruction. Both go through one helper that reads or writes the thread's
 * sets, and a failed or needless drop leaves nothing to restore.
 */
#include "tests/support/PermissionBits.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Raw system calls: they act on the calling thread alone.
bool Capabilities(__user_cap_data_struct (&data)[2], bool set) {
  // Version 3 carries 64 capability bits in two 32-bit elements, hence the array of two; pid 0
  // means the calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

}  // namespace

PermissionBitsBind::PermissionBitsBind() {
  __user_cap_data_struct data[2] = {};
  if (!Capabilities(data, false) || (data[0].effective & kOverrides) == 0) return;
  mEffective[0] = data[0].effective;
  mEffective[1] = data[1].effective;
  data[0].effective &= ~kOverrides;
  mChanged = Capabilities(data, true);
}

PermissionBitsBind::~PermissionBitsBind() {
  if (!mChanged) return;
  __user_cap_data_struct data[2] = {};
  // Read afresh because capset writes the permitted and inheritable sets along with the effective
  // one.
  if (!Capabilities(data, false)) return;
  data[0].effective = mEffective[0];
  data[1].effective = mEffective[1];
  Capabilities(data, true);
}
