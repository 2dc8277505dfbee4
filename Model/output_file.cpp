// An output file that is written whole or not at all: staged beside its target and put in place when complete.
#include "Model/output_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "Model/file_name.h"

namespace kz {

namespace {

constexpr int kMaxLinks = 40;  // symbolic links followed, as the system does
// Letters and digits that make a staging name: 62^5, about 9e8 names, so an exclusive
// create seldom needs a second try.
constexpr int kStagingLetters = 5;
constexpr int kStagingTries = 100;  // names tried before a staging file is given up
constexpr mode_t kPlainCreate = 0666;   // less the umask, as a plain create gives
constexpr mode_t kPrivate = 0600;       // a staging file until it takes the target's mode
constexpr mode_t kPermissionBits = 07777;

// The errno of the call that just failed; a failure that left none still counts.
int last_error() { return errno > 0 ? errno : EIO; }

// `count` letters and digits for a staging name, from the system's random source (or,
// where it has none to give, from the clock and the process number).
std::string random_letters(int count) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr unsigned kLetters = sizeof kAlphabet - 1;
  unsigned char bytes[16] = {};
  const ssize_t got = ::getrandom(bytes, static_cast<std::size_t>(count), GRND_NONBLOCK);
  if (got != count) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) * 2654435761ULL ^
                             static_cast<unsigned long long>(::getpid()) << 20 ^
                             static_cast<unsigned long long>(now.tv_sec);
    for (int k = 0; k < count; ++k) {
      bytes[k] = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
      bytes[k] ^= static_cast<unsigned char>(mix >> 33);
    }
  }
  std::string letters;
  for (int k = 0; k < count; ++k) letters += kAlphabet[bytes[k] % kLetters];
  return letters;
}

// The file that `name` stands for: every symbolic link followed, a relative link taken
// from the directory of the link. A link to a missing file gives that file's name.
// Returns 0 or the errno of the failure.
int follow_links(const std::string& name, std::string& target) {
  target = name;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), link, sizeof link);
    if (n < 0) return last_error();
    if (static_cast<std::size_t>(n) >= sizeof link) return ENAMETOOLONG;
    std::string to(link, static_cast<std::size_t>(n));
    if (to.empty()) return ENOENT;
    const std::size_t slash = target.rfind('/');
    if (to[0] != '/' && slash != std::string::npos) to = target.substr(0, slash + 1) + to;
    target = to;
  }
  return ELOOP;
}

// The start of a staging name beside `target`: the target's path with its last component
// cut so that it, a ".", and the letters fit within the directory's limit for a name
// (255 bytes on most file systems), wherever the target's own name fits.
std::string staging_stem(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::string dir = base == 0 ? "." : base == 1 ? "/" : target.substr(0, base - 1);
  long name_max = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  if (name_max <= 0) name_max = NAME_MAX;
  const long room = name_max - 1 - kStagingLetters;
  const std::size_t keep = room > 0 ? static_cast<std::size_t>(room) : 0;
  return target.size() - base > keep ? target.substr(0, base + keep) : target;
}

// Moves `from` to the name `to` only when nothing exists under `to`, as one step. A file
// system that has no such rename gets a hard link, which is made only under a free name,
// and the old name is then removed.
int place_exclusively(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
    return last_error();
  if (::link(from.c_str(), to.c_str()) != 0) return last_error();
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

OutputFile::OutputFile() : stream_(nullptr) {}

OutputFile::~OutputFile() { discard(); }

int OutputFile::replace(const std::string& name) { return start_staging(name, true); }

int OutputFile::stage_for_writer(const std::string& name) { return start_staging(name, false); }

int OutputFile::start_staging(const std::string& name, bool own_stream) {
  discard();
  if (name.empty()) return ENOENT;
  if (!nameable(name)) return EINVAL;
  std::string target;
  if (const int err = follow_links(name, target); err != 0) return err;

  // An existing target must be a regular file that this user may open for writing. The
  // rename below needs only the directory's permission, so the file's own is asked by
  // opening it for writing, which changes nothing in it (O_NONBLOCK: a FIFO put there
  // meanwhile must not make the open wait).
  bool existed = false;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    const int probe = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return last_error();
    const bool inspected = ::fstat(probe, &st) == 0;
    const int err = last_error();
    ::close(probe);
    if (!inspected) return err;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    existed = true;
  } else if (errno != ENOENT) {
    return last_error();
  }

  target_ = target;
  numbered_stem_.clear();
  target_existed_ = existed;
  target_mode_ = st.st_mode;
  target_uid_ = st.st_uid;
  target_gid_ = st.st_gid;
  int err = 0;
  const int fd = create_staging(existed ? kPrivate : kPlainCreate, err);
  if (fd < 0) return err;
  if (!own_stream && ::close(fd) != 0) {
    err = last_error();
    remove_written();
    return err;
  }
  start(own_stream ? State::kStream : State::kWriter, own_stream ? fd : -1);
  return 0;
}

int OutputFile::create_numbered(const std::string& stem, int number) {
  discard();
  const std::string name = stem + std::to_string(number);
  if (stem.empty()) return ENOENT;
  if (!nameable(name)) return EINVAL;
  target_ = name;
  numbered_stem_ = stem;
  number_ = number;
  target_existed_ = false;
  int err = 0;
  const int fd = create_staging(kPlainCreate, err);
  if (fd < 0) return err;
  start(State::kStream, fd);
  return 0;
}

int OutputFile::create_staging(mode_t mode, int& err) {
  const std::string stem = staging_stem(target_);
  for (int attempt = 0; attempt < kStagingTries; ++attempt) {
    const std::string staging = stem + "." + random_letters(kStagingLetters);
    // The file is held for removal as it is made: a signal comes before or after both.
    const SignalsDeferred deferred;
    const int fd =
        ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
    if (fd >= 0) {
      written_ = staging;
      removal_.hold(written_);
      return fd;
    }
    if (errno != EEXIST) {
      err = last_error();
      return -1;
    }
  }
  err = EEXIST;
  return -1;
}

void OutputFile::start(State state, int fd) {
  state_ = state;
  fd_ = fd;
  if (fd < 0) return;
  buffer_.attach(fd);
  stream_.rdbuf(&buffer_);
}

int OutputFile::finish_staged(int fd) {
  int err = 0;
  if (target_existed_) {
    // Owner first: a change of owner clears the set-user and set-group bits. Only a
    // privileged process may give a file away; an ordinary user may still set a group
    // of their own. What cannot be set stays the process's own.
    if (::fchown(fd, target_uid_, target_gid_) != 0)
      (void)::fchown(fd, static_cast<uid_t>(-1), target_gid_);
    if (::fchmod(fd, target_mode_ & kPermissionBits) != 0) err = last_error();
  }
  if (err == 0 && ::fsync(fd) != 0) err = last_error();
  if (::close(fd) != 0 && err == 0) err = last_error();
  return err;
}

int OutputFile::put_in_place() {
  if (numbered_stem_.empty()) {
    return ::rename(written_.c_str(), target_.c_str()) == 0 ? 0 : last_error();
  }
  // Another run may have taken the number meanwhile: the next free one is taken.
  for (int n = number_; n <= kLastFileNumber; ++n) {
    const std::string name = numbered_stem_ + std::to_string(n);
    const int err = place_exclusively(written_, name);
    if (err == 0) target_ = name;
    if (err != EEXIST) return err;
  }
  return EEXIST;
}

int OutputFile::commit() {
  if (state_ == State::kClosed) return EBADF;
  int err = 0;
  int fd = fd_;
  if (state_ == State::kStream) {
    stream_.flush();
    if (!buffer_.drain()) err = buffer_.error();
    if (err == 0 && stream_.bad()) err = EIO;
    stream_.rdbuf(nullptr);
    buffer_.detach();
  } else {
    // The other writer has closed the file; it may even have made it anew.
    fd = ::open(written_.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
      err = last_error();
    } else if (::fstat(fd, &st) != 0) {
      err = last_error();
    } else if (!S_ISREG(st.st_mode)) {
      err = EINVAL;
    }
  }
  fd_ = -1;

  if (err == 0) {
    err = finish_staged(fd);
  } else if (fd >= 0) {
    ::close(fd);
  }
  if (err == 0) {
    // The staging name is let go as the file takes its own: a signal comes before or after.
    const SignalsDeferred deferred;
    err = put_in_place();
    if (err == 0) removal_.release();
  }
  if (err != 0) remove_written();
  state_ = State::kClosed;
  return err;
}

void OutputFile::discard() {
  if (state_ == State::kClosed) return;
  stream_.rdbuf(nullptr);
  buffer_.detach();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  remove_written();
  state_ = State::kClosed;
}

void OutputFile::remove_written() {
  // The staging name is this run's own, made exclusively.
  const SignalsDeferred deferred;
  ::unlink(written_.c_str());
  removal_.release();
}

}  // namespace kz
