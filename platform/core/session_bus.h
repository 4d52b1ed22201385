#pragma once
// The desktop's session bus, which Qt's accessibility bridge looks for when the first widget
// tells of a change.

// Whether libdbus could find a session bus from this environment: an address given, the bus
// socket in the runtime folder, or dbus-launch to start or find one.
bool SessionBusReachable();

// Where none can be reached, libdbus still forks the whole program to look for dbus-launch and
// the first window waits on it. There the bridge is told at once that there is no bus; the
// environment child programs see is left as it was. Needs the QApplication.
void SkipUnreachableSessionBus();
