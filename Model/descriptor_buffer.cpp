// The buffer of a stream written to a file descriptor, which keeps the first write the system refused.
#include "Model/descriptor_buffer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kz {

namespace {
constexpr std::size_t kBufferBytes = 1 << 16;  // records collect up to this much per write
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
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A descriptor left non-blocking by another program (a shared pipe or terminal):
      // wait until it takes more.
      pollfd ready{fd_, POLLOUT, 0};
      if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
    }
    if (n <= 0) {
      error_ = n < 0 && errno > 0 ? errno : EIO;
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

}  // namespace kz
