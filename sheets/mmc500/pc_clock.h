#pragma once
// The PC's clock as the date and time sheet (MMC 505) reads it: the date and time an empty
// table shows and an emptied cell stores. Tests fix it.

#include <QDateTime>

#include <functional>

// An empty function gives the local time back.
void SetPcClock(std::function<QDateTime()> clock);
QDateTime PcClockNow();
