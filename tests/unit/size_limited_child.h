// Runs a piece of a test in a child process whose files cannot grow past a size, as on a full disk.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

namespace kz {

constexpr unsigned kChildSeconds = 10;

// Runs `body()` (returning a std::string) in a forked child in which no file may grow
// past `limit` bytes: a write beyond it fails with EFBIG (SIGXFSZ is ignored, as both
// programs ignore it). The child's text comes back through a pipe, which the limit does
// not touch; the parent checks it. `exited` tells whether the child ended normally; a
// child still running after 10 seconds (a wait that never ends) is ended by SIGALRM.
template <class Body>
std::string in_size_limited_child(long limit, Body body, bool* exited = nullptr) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  std::cout.flush();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    ::alarm(kChildSeconds);
    struct rlimit rl {};
    rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(limit);
    ::setrlimit(RLIMIT_FSIZE, &rl);
    const std::string text = body();
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    std::_Exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (exited != nullptr) *exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return text;
}

}  // namespace kz
