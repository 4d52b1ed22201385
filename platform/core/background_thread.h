#pragma once
// A thread that reads ahead while the main thread works: it runs at the lowest priority of
// the time-sharing class, so that the main thread and the X server, which take turns on the
// cores during the start, are never held up when they wake. A thread that waits for it leaves
// it a core.

// Lowers the calling thread's priority alone; the process's other threads keep theirs.
void RunThisThreadInTheBackground();
