#pragma once
// The files the program writes whole: a printout, the verification report and the dump, and
// the header with which a log starts (shellstate/run_log). Each is written under a temporary
// name beside its target (beside the file a link leads to) and renamed over it only once all
// of it is written, so that a run killed or failed midway leaves the earlier file as it was.
// The target goes through the rule of shellstate/write_target before and again after the
// writing.
//
// The file put in place keeps the earlier one's mode, and its owner and group where the
// system lets this user give them. A file the technician may not write is not replaced. Where
// the folder takes no new file, a file there that may be written is written in place (not
// whole then: the folder leaves no other way).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>

// The one way a file is replaced whole. `made`, finished in the folder of `target`, takes the
// target's place in one rename: its content reaches the disk first and it takes the replaced
// file's mode (and owner and group where this user may give them); a journal or log of the
// database engine left under the target's name is played back into the replaced file and goes
// before, so that the engine never takes it into the new file and the replaced file is whole
// should the rename not come; the folder is synced after, so that the rename outlives a power loss.
// 0, or the system's reason when `made` could not be put in place (`made` is then still there).
int PutInPlace(const QString& made, const QString& target);

class WholeWriteTarget {
public:
    WholeWriteTarget() = default;
    ~WholeWriteTarget();   // drops what was not placed
    WholeWriteTarget(const WholeWriteTarget&) = delete;
    WholeWriteTarget& operator=(const WholeWriteTarget&) = delete;

    // False, with `refusal` holding the text id of the reason when the rule refused the
    // target, when it cannot be written. The target itself is not touched yet.
    bool open(const QString& path, std::optional<std::int16_t>& refusal);
    QFile& file() { return file_; }
    bool isOpen() const { return file_.isOpen(); }
    // Puts what was written in the target's place. False, with the target as it was and
    // `refusal` set when the name may no longer be written, when it cannot.
    bool place(std::optional<std::int16_t>& refusal);
    // The same, with the file left open on the target for more to be written after it.
    bool placeKeepingOpen(std::optional<std::int16_t>& refusal);
    // Drops what was written; the target stays as it was.
    void discard();

private:
    bool openInPlace(const QString& target, std::optional<std::int16_t>& refusal);
    bool putInPlace(bool written, std::optional<std::int16_t>& refusal);

    QFile file_;        // open on the temporary file beside the target, or on the target itself
    QString work_;      // the temporary file's name; empty when written in place
    QString target_;    // the name it takes; empty when none is open
};

// `bytes` as the whole content of `path`, through a WholeWriteTarget.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, std::optional<std::int16_t>& refusal);

inline constexpr std::int16_t kTextFileNotWritten = 9572;

// Tells the technician that `path` was not written: why the rule refused it, or that it could
// not be written (folder, rights, disk space). Every writer of such a file tells it this way.
void TellNotWritten(const QString& path, const std::optional<std::int16_t>& refusal, const QString& title = {});
// Puts what `target` wrote in place of `path`; false, told as above, when it could not.
bool PlaceOrTell(WholeWriteTarget& target, const QString& path);
