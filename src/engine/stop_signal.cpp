/*
 * Keeps the number of the latest stop signal in one flag, which the handler sets and the readers
 * poll without clearing, so a stop stays requested.
 */
#include "engine/stop_signal.h"

#include <csignal>
#include <initializer_list>

namespace eng {
namespace {
// The type the language lets a signal handler write while the main program reads it.
volatile std::sig_atomic_t gStop = 0;

extern "C" void noteStop(int sig) {
    gStop = sig;
}
}  // namespace

void catchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = noteStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

bool stopRequested() {
    return gStop != 0;
}

int stopSignal() {
    return gStop;
}

}  // namespace eng
