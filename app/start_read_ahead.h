#pragma once
// What the start reads on a second thread while the main thread reads the settings and builds
// the start window: the definitions' seal, then the system's font list, then the images of the
// main window's toolbar. The start window's first text waits for the list; most of the list's
// time is fontconfig's settings, loaded on a thread of their own beside the seal's read.

#include <QString>
#include <QStringList>

#include <future>
#include <thread>

class StartReadAhead {
public:
    // After the QApplication; the font list is read once the font configuration has loaded.
    explicit StartReadAhead(const QString& definitionsPath, std::future<void> fontConfiguration = {});
    ~StartReadAhead();   // before the QApplication goes
    StartReadAhead(const StartReadAhead&) = delete;
    StartReadAhead& operator=(const StartReadAhead&) = delete;

private:
    std::thread reader_;
};

// Whether the file's seal holds: the answer read ahead for this path when there is one not yet
// taken, else read now.
bool DefinitionsSealHolds(const QString& path);

// Returns once the font list read ahead is there (at once when none is read ahead). A text
// measured before would have Qt read the list itself, and fontconfig load its settings a second
// time while the other thread still loads them.
void AwaitFontListReadAhead();

// The system's font families as read ahead ("Family [Foundry]" where two foundries have one);
// empty when none was read ahead or it is not there yet.
QStringList FontFamiliesReadAhead();
