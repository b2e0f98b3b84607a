// The ending signals: Ctrl-C, SIGTERM, SIGHUP, SIGQUIT, the timer and user signals nobody
// claimed, and the faults (a crash, a stack overflow). Their handler runs the signal
// cleanup list, then the program ends the way the signal would have ended it.
#pragma once

#include "platform/stop/dos_errors.h"

namespace dos {

// Installs the handlers of the ending signals, on a stack of their own so that a stack
// overflow still runs them, and ignores SIGPIPE (screen output is not the run's work) and
// SIGXFSZ (a write past the file-size limit fails as a full disk). Done once; later calls
// do nothing.
void InstallEndingSignalHandlers();

// Adds an action the handler runs, last added first, after the file layer's own and
// after standard output is written out. It must be safe in a signal handler (no memory
// allocated or freed) and safe to run more than once. Adding one twice does nothing; the
// list holds 8.
void AddSignalCleanup(CleanupAction action);
// The file layer's action for the handler (the temporary files of unfinished work
// removed), which it sets when it makes its first temporary file: run first of all.
void SetFileSignalCleanup(CleanupAction action);

// True while the handler of an ending signal runs: nothing may allocate then.
bool InEndingSignal();

}  // namespace dos
