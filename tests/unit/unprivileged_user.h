// The user a test runs a child as when it must be refused what root may do.
#pragma once
#include <pwd.h>
#include <unistd.h>

namespace kz {

// An unprivileged user to run a child as when the test runs as root (0: run as is, the
// test's own user is unprivileged already). Returns false when there is none.
inline bool unprivileged_user(uid_t& user) {
  user = 0;
  if (::geteuid() != 0) return true;
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return false;
  user = nobody->pw_uid;
  return true;
}

}  // namespace kz
