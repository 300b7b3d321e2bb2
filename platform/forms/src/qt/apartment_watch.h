// Automation calls in the UI's loops. Once the UI is made, a watcher of the UI thread's
// apartment serves the calls that reach it in every Qt loop, modal ones too, so that handlers
// run inside one another; and the apartment's waits run Qt's loop: during an outgoing call
// without user input (repaints and timers run; input waits until the call returns), in a
// server's idle loop with it.
#pragma once

namespace forms::qt {

// Installs the watcher and the wait hook on the calling thread's apartment, unless they are
// there; nothing for a thread of the multithreaded apartment, which has no loop to watch.
void watch_apartment();

}  // namespace forms::qt
