#pragma once
// The communication log of serial and modem links: every control byte and frame with a
// minute:second time stamp, in "CommLog_100D.log" of the program folder. Passcodes are
// masked: the passcode of the login reply and the data of the messages that carry the
// passcode tables.

#include <QString>
#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <functional>

constexpr int kLogSent = 0;
constexpr int kLogReceived = 1;

QString CommLogPath();

// Closes an earlier log; on a serial or modem link makes the new one with its header in place
// of the earlier one. Each entry then reaches the file as it is logged (shellstate/run_log). A
// log that cannot be made is told; the session goes on without one.
void StartCommLog();
// One entry: direction kLogSent (S) or any other value (R), then the bytes in hex.
void LogFrame(int direction, const std::uint8_t* bytes, std::size_t count);
// A line of text among the entries, under the time stamp: why a frame logged above was not told.
void LogNote(const QString& note);
// Ends the session's log. False, told, when an entry could not be written.
bool CloseCommLog();

// The clock of the date line and the time stamps; the default (or an empty function) is the
// local time. Tests fix it.
void SetCommLogClock(std::function<QDateTime()> clock);
