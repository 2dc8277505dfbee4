// The frame of both programs' main(): signals, the standard descriptors, the run and its exit status.
#include "Model/console_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include "Model/descriptor_buffer.h"
#include "Model/interrupt_cleanup.h"
#include "Model/run_stop.h"

namespace kz {

namespace {

// Opens /dev/null on a standard descriptor that is closed; returns whether it was closed.
bool fill_if_closed(int fd, int flags) {
  if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  const int opened = ::open("/dev/null", flags | O_NOCTTY);
  if (opened >= 0 && opened != fd) {
    ::dup2(opened, fd);
    ::close(opened);
  }
  return true;
}

// Standard output through `buffer` while it lives; std::cout's own buffer again after,
// before the buffer goes.
class CoutThrough {
 public:
  explicit CoutThrough(DescriptorBuffer& buffer) : saved_(std::cout.rdbuf(&buffer)) {}
  ~CoutThrough() {
    std::cout.flush();
    std::cout.rdbuf(saved_);
    std::cout.clear();
  }
  CoutThrough(const CoutThrough&) = delete;
  CoutThrough& operator=(const CoutThrough&) = delete;

 private:
  std::streambuf* saved_;
};

}  // namespace

int run_console_program(const std::function<void(Console&)>& body) {
  std::signal(SIGXFSZ, SIG_IGN);
  install_interrupt_cleanup();
  fill_if_closed(STDIN_FILENO, O_RDONLY);
  const bool output_closed = fill_if_closed(STDOUT_FILENO, O_WRONLY);
  fill_if_closed(STDERR_FILENO, O_WRONLY);

  DescriptorBuffer output;
  output.attach(STDOUT_FILENO);
  int status = kExitNormal;
  int lost = 0;
  {
    const CoutThrough through(output);
    Console con{std::cin, std::cout};
    status = run_program(con, [&] { body(con); });
    std::cout.flush();
    lost = output_closed ? EBADF : output.error();
  }
  if (lost != 0) {
    std::cerr << "** ERROR: standard output was not written: " << std::strerror(lost) << "\n";
    std::cerr.flush();
    if (status == kExitNormal) status = kExitError;
  }
  return status;
}

}  // namespace kz
