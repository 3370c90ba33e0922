#pragma once

// The background-task yield of long loops: lets pending paint, timer and
// socket events run so the window stays alive. It is throttled (about once
// every 15 ms) so a loop over millions of rows pays almost nothing, and it
// holds back user input, so a click can never re-enter a running export.
void YieldToEventLoop();
