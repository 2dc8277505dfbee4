// An output file that is written whole or not at all: staged beside its target, or created exclusively.
#include "Model/output_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "Model/file_utils.h"

namespace kz {

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;  // records collect up to this much per write
constexpr int kMaxLinks = 40;                  // symbolic links followed, as the system does
constexpr int kStagingLetters = 5;  // keeps a 194-character .RDF name within 200 characters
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

}  // namespace

void DescriptorBuffer::attach(int fd) {
  fd_ = fd;
  error_ = 0;
  buffer_.resize(kBufferBytes);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void DescriptorBuffer::detach() {
  fd_ = -1;
  setp(nullptr, nullptr);
}

bool DescriptorBuffer::drain() {
  const char* p = pbase();
  std::size_t left = static_cast<std::size_t>(pptr() - pbase());
  while (error_ == 0 && left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? last_error() : EIO;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // After a refusal the rest is dropped: the file is lost anyway, and the run goes on.
  if (fd_ >= 0) setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (fd_ < 0 || !drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int DescriptorBuffer::sync() { return drain() ? 0 : -1; }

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

  int fd = -1;
  std::string staging;
  for (int attempt = 0; attempt < kStagingTries && fd < 0; ++attempt) {
    staging = target + "." + random_letters(kStagingLetters);
    fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                existed ? kPrivate : kPlainCreate);
    if (fd < 0 && errno != EEXIST) return last_error();
  }
  if (fd < 0) return EEXIST;

  if (!own_stream && ::close(fd) != 0) {
    const int err = last_error();
    ::unlink(staging.c_str());  // created by this run under a fresh name
    return err;
  }
  state_ = own_stream ? State::kStream : State::kWriter;
  numbered_ = false;
  target_ = target;
  written_ = staging;
  target_existed_ = existed;
  target_mode_ = st.st_mode;
  target_uid_ = st.st_uid;
  target_gid_ = st.st_gid;
  if (own_stream) attach_stream(fd);
  return 0;
}

int OutputFile::create_exclusive(const std::string& name) {
  discard();
  if (name.empty()) return ENOENT;
  if (!nameable(name)) return EINVAL;
  const int fd =
      ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, kPlainCreate);
  if (fd < 0) return last_error();
  struct stat created {};
  if (::fstat(fd, &created) != 0) {
    const int err = last_error();
    ::close(fd);
    ::unlink(name.c_str());  // just created, exclusively
    return err;
  }
  state_ = State::kStream;
  numbered_ = true;
  target_ = name;
  written_ = name;
  written_dev_ = created.st_dev;
  written_ino_ = created.st_ino;
  attach_stream(fd);
  return 0;
}

void OutputFile::attach_stream(int fd) {
  fd_ = fd;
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

  if (numbered_) {
    if (err == 0 && ::fsync(fd) != 0) err = last_error();
    if (::close(fd) != 0 && err == 0) err = last_error();
  } else if (err == 0) {
    err = finish_staged(fd);
    if (err == 0 && ::rename(written_.c_str(), target_.c_str()) != 0) err = last_error();
  } else if (fd >= 0) {
    ::close(fd);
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
  // A staging name is this run's own. A numbered file is removed only while it is the
  // file this run created: one put under its name meanwhile stays.
  struct stat st {};
  if (!numbered_ || (::lstat(written_.c_str(), &st) == 0 && st.st_dev == written_dev_ &&
                     st.st_ino == written_ino_))
    ::unlink(written_.c_str());
}

}  // namespace kz
