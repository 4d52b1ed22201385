/*
 * Decides whether the configuration at hand belongs to this switching system, and makes a new work
 * database from a template. The check runs on the current gdbWork when gbOnLine is -1 and on the
 * file at gsDbPath otherwise, leaving its query text in gsSql. Creation keeps a fixed order: copy
 * the template under a working name, release gdbWork if it is on the target, rename the copy over
 * the target, then open the result as gdbWork. What a failing step can tell goes into a
 * TemplateCopyFailure, from which NotMadeOutcome works out the result and ReasonNotMade the text.
 */
#include "sheetdef/workdb.h"

#include "core/paths.h"
#include "core/regular_file.h"
#include "db/db.h"
#include "shellstate/file_stamp.h"
#include "shellstate/shell_globals.h"
#include "shellstate/temporary_files.h"
#include "shellstate/text_lookup.h"
#include "shellstate/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstring>

namespace {

constexpr qint64 kCopyBlockBytes = 1024 * 1024;
constexpr std::int16_t kTextFolderTakesNoFile = 9557;   // followed by the folder

bool holdsThisSystemId(const db::Value& id)
{
    return !id.isNull() && id.toLong() != 255 && id.toLong() == kThisSystemId;
}

bool isOnlineSystemOfThisKind()
{
    gsSql = "SELECT * FROM 20000";
    auto info = gdbWork->openRecordset(gsSql);
    // A table without records counts as another system's. The eof test has to come first, as there
    // is then no record to take the field from.
    return !info->eof() && holdsThisSystemId(info->field(0));
}

bool isFileOfThisSystem(db::Database& file)
{
    gsSql = "SELECT * FROM file_info";
    auto info = file.openRecordset(gsSql);
    return !info->eof() && holdsThisSystemId(info->field("System_id"));
}

// The file on `opened` when that handle is open on it, else on a handle of its own.
std::shared_ptr<db::Database> openFileOfThisSystem(const QString& path, std::shared_ptr<db::Database> opened)
{
    try {
        // A handle already open on this path is taken over, so the file is not opened a second
        // time. When the check then fails, the handle is let go together with `file`.
        auto file = opened && opened->isOpen() && opened->path() == path ? std::move(opened) : db::Database::open(path);
        if (isFileOfThisSystem(*file))
            return file;
    } catch (const std::runtime_error&) {
        // A file that cannot be opened or read is not one of ours.
    }
    return nullptr;
}

bool isSameFile(const QString& a, const QString& b)
{
    // The canonical path resolves links and relative parts and is empty for a file that does not
    // exist. Without the empty test, two missing files would count as the same one.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// The handle on a file about to be replaced would read a file that is gone.
void releaseWorkDatabaseOn(const QString& path)
{
    if (gdbWork && isSameFile(gdbWork->path(), path)) {
        gdbWork->close();
        gdbWork.reset();
    }
}

// A short write is tried on: the next one fails and names the reason (a full disk among them).
bool writeWhole(QFile& file, const QByteArray& block)
{
    for (qint64 at = 0; at < block.size();) {
        const qint64 written = file.write(block.constData() + at, block.size() - at);
        // Zero ends the loop as well: `at` would not move and the same write would be repeated
        // without end.
        if (written <= 0)
            return false;
        at += written;
    }
    return true;
}

NewFileResult reasonOf(const TemplateCopyFailure& failure, const QString& target)
{
    // The write error itself is the surest sign and goes first; the folder and the free room are
    // looked at only when it says nothing.
    if (failure.diskFull)
        return NewFileResult::DiskFull;
    const QFileInfo folder(QFileInfo(target).absolutePath());
    if (!folder.isDir())
        return NewFileResult::Failed;
    if (!folder.isWritable())
        return NewFileResult::FolderTakesNoFile;
    // Twice the size of the newest template is the measure: with a template of 3 MB, 5 MB free
    // gives DiskFull and 6 MB gives Failed.
    const qint64 needed = 2 * QFileInfo(ConfigurationTemplatePath(-1)).size();
    const QStorageInfo disk(folder.absoluteFilePath());
    if (disk.isValid() && disk.bytesAvailable() < needed)
        return NewFileResult::DiskFull;
    return NewFileResult::Failed;
}

}  // namespace

bool IsDatabaseOfThisSystem(std::shared_ptr<db::Database>& database)
{
    if (gbOnLine == -1) {
        // On-line the caller gets gdbWork itself, not a second handle. Nothing is caught on this
        // branch, so a failing query reaches the caller.
        const bool ours = isOnlineSystemOfThisKind();
        database = ours ? gdbWork : nullptr;
        return ours;
    }
    database = openFileOfThisSystem(gsDbPath, std::move(database));
    return database != nullptr;
}

bool IsIntactDatabaseFile(const QString& path, std::shared_ptr<db::Database>* checked, FileNote* note)
{
    if (!IsRegularFile(path))
        return false;
    // On this short way no page is read and `checked` stays as the caller passed it, so a result
    // of true does not promise a handle.
    if (IsAsLeftSound(path))
        return true;
    return note ? CheckFile(path, checked, *note) : CheckAndNoteFile(path, checked);
}

QString ConfigurationTemplatePath(std::int16_t latest)
{
    return dbDir() + (latest == -1 ? "/D100pInit.mdb" : "/D100pInit_org.mdb");
}

QString CopyTemplateBeside(const QString& target, std::int16_t latest, TemplateCopyFailure& failure)
{
    QFile source(ConfigurationTemplatePath(latest));
    if (!source.open(QIODevice::ReadOnly)) {
        failure.systemReason = source.errorString() + QStringLiteral(": ") + source.fileName();
        return {};
    }
    // A working name in the target's own folder keeps the copy on the same disk as the target,
    // which the later rename needs. When no name can be made, `failure` stays blank and reasonOf
    // has to find the cause in the folder or the disk.
    const QString path = CreateTemporaryBeside(target, QFileInfo(target).fileName());
    if (path.isEmpty())
        return {};
    QFile copy(path);
    bool copied = copy.open(QIODevice::WriteOnly);
    for (QByteArray block = source.read(kCopyBlockBytes); copied && !block.isEmpty(); block = source.read(kCopyBlockBytes))
        copied = writeWhole(copy, block);
    // A read error ends the loop just as the end of the template does, so the source is asked for
    // its error too. The flush writes out what QFile still buffers; a full disk may show only
    // there.
    if (!copied || source.error() != QFile::NoError || !copy.flush()) {
        failure.diskFull = copy.error() == QFileDevice::ResourceError;   // how the file tells a full disk
        failure.systemReason = copy.error() != QFileDevice::NoError ? copy.errorString() : source.errorString();
        DiscardTemporary(path);
        return {};
    }
    return path;
}

NewFileOutcome NotMadeOutcome(const TemplateCopyFailure& failure, const QString& target)
{
    return {reasonOf(failure, target), {}, failure.systemReason};
}

QString ReasonNotMade(const NewFileOutcome& outcome, const QString& path, const NotMadeTexts& texts)
{
    switch (outcome.result) {
    case NewFileResult::Refused:
        // An outcome of Refused has to carry its text id, which is read here without a test.
        return LoadTitleString(*outcome.refusal) + u'\n' + path;
    case NewFileResult::DiskFull:
        return LoadTitleString(texts.diskFull) + u'\n' + path;
    case NewFileResult::FolderTakesNoFile:
        return LoadTitleString(texts.notMade) + u'\n' + LoadTitleString(kTextFolderTakesNoFile) + u'\n'
               + QFileInfo(path).absolutePath();
    default:
        if (!outcome.systemReason.isEmpty())
            return LoadTitleString(texts.because) + u'\n' + outcome.systemReason + u'\n' + path;
        return LoadTitleString(texts.notMade) + u'\n' + path;
    }
}

NewFileOutcome CreateWorkDatabase(const QString& target, std::int16_t latest)
{
    TemplateCopyFailure failure;
    const QString copy = CopyTemplateBeside(target, latest, failure);
    if (copy.isEmpty())
        return NotMadeOutcome(failure, target);
    // Comes after the copy is complete, so that a failed copy leaves the current handle open.
    releaseWorkDatabaseOn(target);
    const int placing = PutInPlace(copy, target);
    DiscardTemporary(copy);   // gone by the rename when it went through
    if (placing) {
        // `placing` is zero on success and otherwise the system's error number, which strerror
        // puts into words.
        failure.systemReason = QString::fromLocal8Bit(std::strerror(placing));
        return NotMadeOutcome(failure, target);
    }
    try {
        // When the open throws, the assignment does not happen and gdbWork keeps what it held,
        // although the target is by then the new copy.
        gdbWork = db::Database::open(target);
    } catch (const std::runtime_error& error) {
        failure.systemReason = QString::fromUtf8(error.what());
        return NotMadeOutcome(failure, target);
    }
    return {NewFileResult::Made, {}, {}};
}
