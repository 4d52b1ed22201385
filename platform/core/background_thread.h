#pragma once
// A thread that reads ahead while the main thread works: it runs at a lower priority of the
// time-sharing class, so that the main thread and the X server, which take turns on the cores
// during the start, are not held up when they wake. Beside a busy program it still gets about
// a tenth of a core, so that the main thread, when it waits for it, does not wait long; nice 10
// and 19 measured alike at the start.

// Lowers the calling thread's priority alone; the process's other threads keep theirs.
void RunThisThreadInTheBackground();
