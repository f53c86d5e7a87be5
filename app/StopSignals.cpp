/*
 * Keeps the number of the last caught signal for the run to poll.
 */
#include "app/StopSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace nf::StopSignals {
namespace {

volatile std::sig_atomic_t g_received = 0;

void note(int signal) { g_received = signal; }

}  // namespace

void catchThem() {
    // Zeroed flags leave out SA_RESTART, so a blocking system call may return EINTR.
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

int received() { return g_received; }

}  // namespace nf::StopSignals
