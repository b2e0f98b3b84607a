// The handler of the ending signals and its cleanup list. Everything the handler reads is
// plain data, set before it can run.
#include "platform/stop/ending_signals.h"

#include <signal.h>

#include <atomic>

#include "platform/host/standard_output.h"

namespace dos {

namespace {

constexpr int kSignalCleanupSlots = 8;
std::atomic<CleanupAction> signalCleanups[kSignalCleanupSlots];
std::atomic<int> signalCleanupCount{0};
std::atomic<CleanupAction> fileSignalCleanup{nullptr};
volatile sig_atomic_t inEndingSignal = 0;

void OnEndingSignal(int sig) {
  inEndingSignal = 1;
  if (CleanupAction files = fileSignalCleanup.load()) files();
  FlushStandardOutput();
  for (int slot = signalCleanupCount.load(); slot-- > 0;) {
    if (CleanupAction action = signalCleanups[slot].load()) action();
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

// Gives this thread a stack of its own for the handlers, so that a crash from a stack
// overflow still runs them.
void UseAlternateSignalStack() {
  // Static, so that it is there from the start and never freed; the handlers are small.
  static char stackArea[1 << 16];
  stack_t stack{};
  stack.ss_sp = stackArea;
  stack.ss_size = sizeof stackArea;
  sigaltstack(&stack, nullptr);
}

}  // namespace

void InstallEndingSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction ending{};
  ending.sa_handler = OnEndingSignal;
  ending.sa_flags = SA_ONSTACK;  // a stack overflow leaves no room on the program's own
  sigemptyset(&ending.sa_mask);
  UseAlternateSignalStack();
  // Every signal whose default ends the process, whether sent (kill, a hang-up) or
  // caused by a fault.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU, SIGPWR, SIGSEGV, SIGBUS, SIGFPE,
                  SIGILL, SIGABRT, SIGSYS, SIGTRAP, SIGSTKFLT}) {
    sigaction(sig, &ending, nullptr);
  }
  // The timer and user signals end the process too when nobody expects them, but a tool
  // that runs inside the process (a profiler's timer) may have claimed one: that stays.
  for (int sig : {SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF}) {
    struct sigaction current{};
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
        (current.sa_flags & SA_SIGINFO) == 0) {
      sigaction(sig, &ending, nullptr);
    }
  }
  // Screen output is not the run's work: when whoever reads it has gone (a pager quit, a
  // log reader died), the lines are dropped and the run goes on to its end.
  signal(SIGPIPE, SIG_IGN);
  // A file that outgrows the file-size limit fails its write (EFBIG), which stops the
  // run with the disk-full error like any other write that does not fit.
  signal(SIGXFSZ, SIG_IGN);
}

void AddSignalCleanup(CleanupAction action) {
  const int count = signalCleanupCount.load();
  for (int slot = 0; slot < count; ++slot) {
    if (signalCleanups[slot].load() == action) return;
  }
  if (count == kSignalCleanupSlots) return;
  signalCleanups[count].store(action);
  signalCleanupCount.store(count + 1);
}

void SetFileSignalCleanup(CleanupAction action) { fileSignalCleanup.store(action); }

bool InEndingSignal() { return inEndingSignal != 0; }

}  // namespace dos
