#pragma once
// A thread that reads ahead while the main thread works: it runs a little below the normal
// priority, so that the main thread and the X server, which take turns on the cores during the
// start, are not held up when they wake. Not lower: the main thread waits for what it reads,
// and beside programs that keep every core busy a thread at nice 10 held the start up by 40%,
// at nice 19 by five times.

// Lowers the calling thread's priority alone; the process's other threads keep theirs.
void RunThisThreadInTheBackground();
