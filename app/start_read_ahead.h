#pragma once
// What the start reads on a second thread while the main thread reads the settings, builds the
// start window and reads the toolbar pictures: the definitions' seal, then the system's font
// list. The start window's first text would otherwise wait for the list.

#include <QString>

#include <future>
#include <thread>

class StartReadAhead {
public:
    explicit StartReadAhead(const QString& definitionsPath);   // after the QApplication
    ~StartReadAhead();                                           // before the QApplication goes
    StartReadAhead(const StartReadAhead&) = delete;
    StartReadAhead& operator=(const StartReadAhead&) = delete;

private:
    std::thread reader_;
};

// Whether the file's seal holds: the answer read ahead for this path when there is one not yet
// taken, else read now.
bool DefinitionsSealHolds(const QString& path);
