#include "platform/app/StopSignals.h"

#include <signal.h>

namespace platform {
namespace {

std::atomic<bool> stopRequested{false};
volatile sig_atomic_t stopSignal = 0;
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void RequestStop(int signal) {
    stopSignal = signal;
    stopRequested.store(true);
}

}  // namespace

void CatchStopSignals() {
    struct sigaction stop {};
    stop.sa_handler = RequestStop;
    sigemptyset(&stop.sa_mask);
    // No SA_RESTART: a blocked call returns with EINTR and the run can end. SA_RESETHAND: the
    // default action is back for the second signal.
    stop.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

const std::atomic<bool>& StopRequested() { return stopRequested; }

int StopSignal() { return stopSignal; }

}  // namespace platform
