// An input file opened without waiting and read only when it is a regular file.
#include "Model/regular_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Model/file_name.h"

namespace kz {

namespace {
constexpr std::size_t kReadBytes = 1 << 13;  // characters taken from the file per read
}  // namespace

RegularFileInput::RegularFileInput(const std::string& name) : std::istream(nullptr) {
  int fd = -1;
  if (!name.empty() && nameable(name))
    fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    setstate(std::ios::failbit);
    return;
  }
  buffer_.fd = fd;
  buffer_.data.resize(kReadBytes);
  rdbuf(&buffer_);
}

RegularFileInput::~RegularFileInput() {
  if (buffer_.fd >= 0) ::close(buffer_.fd);
}

RegularFileInput::Buffer::int_type RegularFileInput::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  ssize_t n = -1;
  do {
    n = ::read(fd, data.data(), data.size());
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return traits_type::eof();
  setg(data.data(), data.data(), data.data() + n);
  return traits_type::to_int_type(*gptr());
}

}  // namespace kz
