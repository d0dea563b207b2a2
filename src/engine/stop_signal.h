#pragma once
// A request from outside to end the program: SIGTERM (a desktop logout, a service manager),
// SIGINT (Ctrl-C) or SIGHUP (the terminal went away). The handler only notes it; the main loop
// asks each frame and ends the run the way the player's own leaving would.
namespace eng {

// Installs the handlers; call once, before the platform starts.
void catchStopSignals();
// True once a stop was asked for.
bool stopRequested();
// The signal that asked, 0 for none.
int stopSignal();

}  // namespace eng
