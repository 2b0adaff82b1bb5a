#pragma once
// Runs a long step (reading a large file, an import call that the server
// works on for a while) on a worker thread while the window keeps painting:
// `tick` runs on the GUI thread about every 50 ms (to move a progress bar),
// user input waits until the step is done, and an exception of the step is
// thrown again here. Only one step runs at a time, as with every operation of
// the program; the step must not touch widgets.
#include <functional>

void runResponsive(const std::function<void()> &step, const std::function<void()> &tick = {});
