#pragma once
// A thread that reads ahead while the main thread works: it runs at the lowest priority of the
// time-sharing class, so that the main thread and the X server, which take turns on the cores
// during the start, are not held up when they wake (nice 10 measured 1-8 ms slower a start).
// Beside programs that keep every core busy it gets little time, and a main thread waiting for
// it waits longer than at the normal priority.

// Lowers the calling thread's priority alone; the process's other threads keep theirs.
void RunThisThreadInTheBackground();
