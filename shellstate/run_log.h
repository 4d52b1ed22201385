#pragma once
// A log written as it goes (the communication log, the conversion log). Each run makes it
// anew: its header is written beside the earlier log and put in its place whole, then each
// entry reaches the file in one write as it is logged. So while a run goes on the file shows
// that run, and a run killed leaves every entry it logged, none torn and none of another run.

#include "shellstate/whole_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class RunLog {
public:
    // Whether a log that cannot be written is told in a box or only goes without.
    enum class Failures { Told, Quiet };

    explicit RunLog(Failures failures = Failures::Told) : failures_(failures) {}

    // Puts the new log with its header in place of `path`. False, told, when it cannot be
    // made: the run then goes on without a log.
    bool start(const QString& path, const QByteArray& header);
    bool isOpen() const { return file_ != nullptr; }
    // One entry, whole; nothing when no log is open.
    void append(const QByteArray& entry);
    // Ends the run's log. False, told, when an entry could not be written or the name no
    // longer leads to the log.
    bool close();

private:
    std::unique_ptr<WholeWriteTarget> file_;
    QString path_;
    bool failed_ = false;
    Failures failures_;

    void tellNotWritten(const std::optional<std::int16_t>& refusal) const;
};
