#pragma once
// What the start reads on a second thread while the main thread makes the QApplication, reads
// the settings and builds the start window: the definitions' seal, the definitions opened (their
// schema read), fontconfig's settings, then, once the QApplication stands, the system's font
// list, the start window's picture and the images of the main window's toolbar. The
// application's font names a generic family, which no font has: Qt sorts every font for its
// fallbacks at its first text, here the picture's, and keeps the sorted list for all threads
// (a font engine is each thread's own).
// The thread runs in the background: at its normal priority it held up the QApplication's
// making, a string of turns between the main thread and the X server, by about as much as it
// read. The start window's load waits for the definitions and its first text for the list.

#include <QImage>
#include <QString>

#include <future>
#include <memory>
#include <thread>

namespace db {
class Database;
}

class StartReadAhead {
public:
    // Before the QApplication or after it; without one, the font list and the images wait for
    // applicationMade().
    explicit StartReadAhead(const QString& definitionsPath);
    ~StartReadAhead();   // finish()
    StartReadAhead(const StartReadAhead&) = delete;
    StartReadAhead& operator=(const StartReadAhead&) = delete;

    // The QApplication stands: the font list and the images can be read.
    void applicationMade();
    // Ends the reading; before the QApplication goes. Without a QApplication made, the font list
    // and the images are not read.
    void finish();

private:
    std::promise<bool> application_;   // made, or finished without one
    bool applicationTold_ = false;
    std::thread reader_;
};

// Whether the file's seal holds: the answer read ahead for this path when there is one not yet
// taken, else read now.
bool DefinitionsSealHolds(const QString& path);

// The definitions database at the path: the handle opened ahead for this path when there is one
// not yet taken (what its opening threw is thrown here), else opened now. The path must be a
// regular file.
std::shared_ptr<db::Database> OpenStartDefinitions(const QString& path);

// Returns once the font list read ahead is there (at once when none is read ahead). A text
// measured before would have Qt read the list itself, and fontconfig load its settings a second
// time while the other thread still loads them.
void AwaitFontListReadAhead();

// The start window's picture drawn ahead, once it is there; a null image when none is drawn ahead.
QImage StartPictureDrawnAhead();
