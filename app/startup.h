#pragma once
// The program's entry routine and the start-up steps it runs before any window exists.

#include <QString>

// Refuses a second running copy, writes the default settings on the first run, loads the
// display and link settings and the system language name and shows the start window.
// False when the program must end at once (another copy runs, or the start window could not
// open its databases); the event loop then must not run. The program's own start, not a
// test's, starts its run log once it is the only copy: a second copy leaves the log of the
// one that runs as it is.
enum class ProgramLogAtStart { Off, On };
bool Main(ProgramLogAtStart programLog = ProgramLogAtStart::Off);

void WriteDefaultSettings();
void LoadDisplaySettings();
void LoadCommSettings();
void LoadSystemLanguageName();

// Ends the program: every window hides and the event loops return; no question is asked.
// The caller returns right after.
void EndProgram();
bool ProgramEnded();
// Whether EndProgram leaves the event loops (the default). Tests keep them running, since a
// left event loop refuses to start again.
void SetEndProgramQuits(bool quits);
// Tests: forget a previous EndProgram and the running-copy name of a previous Main.
void ResetProgramState();

// The name under which a running copy of this program folder can be reached.
QString InstanceName();
