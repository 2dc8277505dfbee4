// How a CIF file is cut into records, and its safe rewrite in place.
#include "converter/cif_records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

#include "Model/record_read.h"

namespace kz {

bool read_records(std::ostream& out, const std::string& path, std::vector<std::string>& records) {
  records.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Every record is kept whole: the parser looks at any of its columns.
  std::string record;
  while (read_file_record(in, out, path, record, kMaxFileRecordLength, LineEnd::kKeepCr)) {
    records.push_back(std::move(record));
  }
  return true;
}

namespace {

std::string describe(const char* what, const std::string& name) {
  return std::string(what) + " " + name + ": " + std::strerror(errno);
}

// The file that a name stands for: a symbolic link is followed, so that the rename
// replaces the file it names and not the link.
std::string resolved(const std::string& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr) return path;
  return buffer;
}

// Gives the new file the original's owner and group. Only a privileged process may give
// a file away; an ordinary user may still set a group of their own. What cannot be set
// stays the process's own.
void keep_ownership(int fd, const struct stat& original) {
  if (::fchown(fd, original.st_uid, original.st_gid) == 0) return;
  (void)::fchown(fd, static_cast<uid_t>(-1), original.st_gid);
}

}  // namespace

bool replace_file(const std::string& path, const std::string& content, ReplaceFailure& failure) {
  failure = ReplaceFailure{};
  const std::string target = resolved(path);
  // The rename below needs only the directory's permission; the file's own must be
  // asked for, by opening it for writing (which changes nothing in it; O_NONBLOCK keeps
  // the open of a FIFO from waiting for a reader).
  const int probe = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (probe < 0) {
    failure.open_errno = errno > 0 ? errno : EIO;
    return false;
  }
  struct stat original {};
  const bool inspected = ::fstat(probe, &original) == 0;
  if (!inspected) failure.message = describe("cannot inspect", path);
  ::close(probe);
  if (!inspected) return false;
  if (!S_ISREG(original.st_mode)) {
    failure.message = "not a regular file: " + path;
    return false;
  }

  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    failure.message = describe("cannot create a temporary file beside", path);
    return false;
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure.message = describe("cannot write", temp);
      ok = false;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  // Owner first: a change of owner clears the set-user and set-group bits.
  if (ok) keep_ownership(fd, original);
  if (ok && ::fchmod(fd, original.st_mode & 07777) != 0) {
    failure.message = describe("cannot set the permissions of", temp);
    ok = false;
  }
  if (ok && ::fsync(fd) != 0) {
    failure.message = describe("cannot write", temp);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    failure.message = describe("cannot close", temp);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    failure.message = describe("cannot replace", path);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace kz
