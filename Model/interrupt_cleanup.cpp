// What a signal that ends the run removes first: the staging files of the outputs being written.
#include "Model/interrupt_cleanup.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace kz {

namespace {

// Ctrl-C, a kill, a closed terminal, a console pipe closed, Ctrl-\ and a CPU-time soft limit.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGXCPU};
// Names held at once: a run writes at most a few outputs at a time.
constexpr int kSlots = 32;

enum SlotState : int { kFree = 0, kFilling = 1, kHeld = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");

// The one table a signal handler can reach: a handler takes no arguments, so this
// cannot be passed to it. Only names of files this process created are held here.
Slot g_slots[kSlots];

sigset_t handled_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kSignals) sigaddset(&set, sig);
  return set;
}

// Calls only what is async-signal-safe: unlink, sigaction, raise and pthread_sigmask.
// Every handled signal stays blocked on this thread while it runs (the action's mask),
// and the handler stays installed until the names are gone: a second copy that arrives
// meanwhile, even between the kernel taking the first and blocking the rest, then waits
// instead of ending the process by its default action halfway through the unlinks.
extern "C" void remove_and_end(int sig) {
  const int saved_errno = errno;
  for (Slot& slot : g_slots) {
    if (slot.state.load(std::memory_order_acquire) == kHeld) ::unlink(slot.path);
  }
  // Now the default action, and the signal again: it waits while blocked here; unblocked,
  // it is delivered at once and its default action ends the process (with a core dump
  // for SIGQUIT and SIGXCPU, where the limits allow one).
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(sig, &default_action, nullptr);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, sig);
  ::raise(sig);
  ::pthread_sigmask(SIG_UNBLOCK, &self, nullptr);
  errno = saved_errno;
}

}  // namespace

void install_interrupt_cleanup() {
  for (const int sig : kSignals) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = remove_and_end;
    action.sa_mask = handled_signals();  // one cleanup at a time
    // No SA_RESETHAND: the kernel would put the default action back as it takes the
    // signal, before it blocks the mask, so a second copy could end the run in between.
    ::sigaction(sig, &action, nullptr);
  }
}

bool RemovalOnSignal::hold(const std::string& path) {
  release();
  if (path.size() >= PATH_MAX || path.find('\0') != std::string::npos) return false;
  for (int k = 0; k < kSlots; ++k) {
    int expected = kFree;
    Slot& slot = g_slots[k];
    if (!slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
      continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(kHeld, std::memory_order_release);
    slot_ = k;
    return true;
  }
  return false;
}

void RemovalOnSignal::release() {
  if (slot_ < 0) return;
  g_slots[slot_].state.store(kFree, std::memory_order_release);
  slot_ = -1;
}

SignalsDeferred::SignalsDeferred() {
  const sigset_t set = handled_signals();
  ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

SignalsDeferred::~SignalsDeferred() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace kz
