// The signals that end a run. SIGTERM and SIGINT ask the run to stop: the runner ends after the
// frame it is in, and the program closes the store and writes what the run was asked to write. A
// call blocked at that moment (a read from a pipe nobody writes) returns instead of being taken up
// again, so nothing waits for ever; a second such signal ends the process at once. A closed output
// (the reader of a pipe gone, as with `| head`) ends nothing: writes to it fail and the run goes
// on.
#pragma once

#include <atomic>

namespace platform {

// Takes the signals for the rest of the process; the first thing a program does.
void CatchStopSignals();

// Set once a stop signal came; what the runners watch.
const std::atomic<bool>& StopRequested();

// The signal that asked the run to stop, or 0.
int StopSignal();

}  // namespace platform
