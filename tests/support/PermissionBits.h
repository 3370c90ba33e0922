#pragma once

// While it lives, the calling thread is held to the permission bits of files
// and folders even when the tests run as root: the capabilities that let
// root override them are dropped from the thread's effective set (and come
// back when it goes). So a folder made read-only is read-only to the code
// under test, as it is to an ordinary user. Other threads keep theirs.
class PermissionBitsBind {
 public:
  PermissionBitsBind();
  ~PermissionBitsBind();
  PermissionBitsBind(const PermissionBitsBind&) = delete;
  PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;

 private:
  unsigned mEffective[2] = {0, 0};
  bool mChanged = false;
};
