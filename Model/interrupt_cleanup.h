// What a signal that ends the run removes first: the staging files of the outputs being written.
#pragma once
#include <signal.h>

#include <string>

namespace kz {

// Installs the handler of SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT and SIGXCPU (Ctrl-C,
// a kill, a closed terminal, a console read by a pipe that closed, Ctrl-\, a CPU-time
// soft limit): it removes every name held by a RemovalOnSignal, then ends the process as
// the signal's default action would, so a shell sees 128 + the signal's number. Copies
// of these signals that come while it runs wait for it. A signal that was ignored when
// the program started stays ignored (a run started with nohup, say).
void install_interrupt_cleanup();

// A name that the handler removes while it is held: the staging file of an output being
// written, which must not outlive an interrupted run. The name is copied when it is
// held, since the handler may only use what was prepared beforehand.
class RemovalOnSignal {
 public:
  RemovalOnSignal() = default;
  ~RemovalOnSignal() { release(); }
  RemovalOnSignal(const RemovalOnSignal&) = delete;
  RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;

  // Holds `path` for removal. False when it cannot be held (too long, or as many names as
  // the handler's table has room for are held): then no signal removes it.
  bool hold(const std::string& path);
  void release();

 private:
  int slot_ = -1;
};

// Defers the signals above on the calling thread while it lives, so that the creation of
// a file and its holding (or its renaming and its release) are one step for the handler.
// A thread started while it lives keeps them blocked for good: so workers leave them to
// the thread that runs the dialogue and holds the names.
class SignalsDeferred {
 public:
  SignalsDeferred();
  ~SignalsDeferred();
  SignalsDeferred(const SignalsDeferred&) = delete;
  SignalsDeferred& operator=(const SignalsDeferred&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace kz
