#pragma once
// The system's font list read on a second thread while the start reads its settings and the
// definitions: the start window's first text would otherwise wait for it.

#include <thread>

class FontListReadAhead {
public:
    FontListReadAhead();    // after the QApplication
    ~FontListReadAhead();   // before the QApplication goes
    FontListReadAhead(const FontListReadAhead&) = delete;
    FontListReadAhead& operator=(const FontListReadAhead&) = delete;

private:
    std::thread reader_;
};
