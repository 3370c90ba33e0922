#pragma once

#include <functional>

// Runs the event loop until done() answers true or timeoutMs passed; returns
// done()'s last answer. For tests of asynchronous work (processes, sockets,
// timers).
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000);
