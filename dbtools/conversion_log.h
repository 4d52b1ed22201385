#pragma once
// The conversion log of an upgrade: "Conversion_100D.log" in the program folder, made anew
// for every upgrade, in the ANSI code page with CR LF line ends. Two rule lines around four
// header lines (system, country and version of the file before the upgrade, and the date),
// then one block per version reached.

#include <QString>

#include <cstdint>

// The number of the log file opened last; it names an open file only between
// OpenConversionLog and CloseConversionLog.
extern std::int16_t gnConversionLogFile;

// What the header shows of the file's identity record (file_info fields 4, 2 and 0, as they
// were before any step ran); a Null value shows as nothing.
struct TConversionLogHeader {
    QString SystemName;
    QString CountryName;
    QString Version;   // "V1.05", empty for Null
};

QString ConversionLogPath();
// Formats a file_info version for header line 3: 105 gives V1.05, 100 V1.00.
QString HeaderVersionText(std::int16_t version);

// Makes the new log, its rule lines and header in place of the previous upgrade's log; then
// each text written reaches the file at once (shellstate/run_log). False, told, when the file
// cannot be made (the upgrade then runs without a log).
bool OpenConversionLog(const TConversionLogHeader& header);
// Appends raw text to the open log, whole; nothing when no log is open.
void WriteConversionLog(const QString& text);
// Ends the log. False, told, when a text could not be written.
bool CloseConversionLog();
