#pragma once

// The background-task yield of long loops: lets pending paint, timer and
// socket events run so the window stays alive. It is throttled (about once
// every 15 ms) so a loop over millions of rows pays almost nothing. User
// input never runs inside it, so a click can never re-enter a running
// export: it is held back until the running handler returns, or discarded
// while a BusyScope lives.
void YieldToEventLoop();
