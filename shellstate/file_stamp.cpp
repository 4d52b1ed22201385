#include "shellstate/file_stamp.h"

#include "core/regular_file.h"
#include "db/db.h"
#include "db/file_moved.h"
#include "db/file_seal.h"
#include "shellstate/registry.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <memory>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

constexpr qint64 kHeaderBytes = 100;   // holds the file's change counter and page count

QString sectionKey()
{
    return gsRegKey + QStringLiteral("FILECHECK");
}

QString valueNameOf(const QString& path)
{
    const QByteArray where = QFileInfo(path).absoluteFilePath().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(where, QCryptographicHash::Sha1).toHex());
}

std::function<void(const QString&)> checkOpenedHook;

// The file open as `file` as it is now, to the nanosecond: device, inode, size, time stamps and
// header; empty when it cannot be read.
QString stampOf(QFile& file)
{
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0 || !file.seek(0))
        return {};
    return QStringLiteral("%1 %2 %3 %4.%5 %6.%7 %8")
        .arg(info.st_dev)
        .arg(info.st_ino)
        .arg(info.st_size)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec)
        .arg(info.st_ctim.tv_sec)
        .arg(info.st_ctim.tv_nsec)
        .arg(QString::fromLatin1(file.read(kHeaderBytes).toHex()));
}

QString stampOf(const QString& path)
{
    QFile file;
    return OpenRegularFile(file, path) ? stampOf(file) : QString();
}

// Whether `path` names the file open as `file` now.
bool namesFile(const QString& path, const QFile& file)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(file.handle(), &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool hasCommitLeftBeside(const QString& path)
{
    return QFileInfo::exists(db::Database::journalOf(path)) || QFileInfo::exists(path + QStringLiteral("-wal"));
}

// What the program noted of a file it found sound: the file's stamp, and the CRC-32 of its
// bytes. An empty note matches no file.
struct SoundNote {
    QString stamp;
    std::optional<quint32> crc;
};

constexpr QChar kCrcSeparator = u'|';

SoundNote noteOf(const QString& path)
{
    const QString value = RegGetString(HKEY_LOCAL_MACHINE, sectionKey(), valueNameOf(path));
    const qsizetype separator = value.lastIndexOf(kCrcSeparator);
    if (separator < 0)
        return {};
    bool read = false;
    const quint32 crc = value.mid(separator + 1).toUInt(&read, 16);
    return {value.left(separator), read ? std::optional<quint32>(crc) : std::nullopt};
}

void forget(const QString& path)
{
    FileNote(path, QString()).write();
}

// What a check found: whether the file is sound, and what to note of it (nothing: empty stamp).
struct FileCheck {
    bool sound = false;
    QString stampToNote;
    quint32 crc = 0;
    std::shared_ptr<db::Database> database;
};

// The CRC-32 of the held file, read on a second thread while the engine opens the file: the
// main thread takes it before it decides anything. Nothing while a commit's journal or log
// lies beside the file: the engine's open may take that into the file as it is read.
std::future<std::optional<quint32>> crcReadAside(QFile& held, const QString& path)
{
    if (hasCommitLeftBeside(path))
        return {};
    // On the calling thread after all when no second thread can be had.
    return std::async(std::launch::async | std::launch::deferred, [&held] { return db::fileCrc(held); });
}

// The engine's handle on the file, or none when it is no database the engine can open.
std::shared_ptr<db::Database> openedOrNone(const QString& path)
{
    try {
        return db::Database::open(path);
    } catch (const db::Error&) {
        return nullptr;
    }
}

bool isIntact(db::Database& database, const QString& path)
{
    if (checkOpenedHook)
        checkOpenedHook(path);
    return database.isIntact();
}

// The size and header of a stamp: a file whose own differ from a note's cannot hold the noted
// bytes.
QStringList sizeAndHeaderOf(const QString& stamp)
{
    const QStringList fields = stamp.split(u' ');
    return fields.size() == 6 ? QStringList{fields[2], fields[5]} : QStringList();
}

// The file is held open from before the engine opens it, and its note is read from that
// descriptor: a file put under the name while the check runs is never noted for the one the
// check read. Noted only when the engine read the held file and it did not change meanwhile.
// A file whose bytes are those of the file last found sound under the name (its CRC-32 is
// the one noted) is that file: it is sound without the engine's walk over every page. The
// engine's handle is kept in the check when the file is sound and still the one at the name.
FileCheck checkFile(const QString& path, const SoundNote& noted)
{
    QFile held;
    const QString stamp = OpenRegularFile(held, path) ? stampOf(held) : QString();
    FileCheck check;
    if (stamp.isEmpty())
        return check;
    std::future<std::optional<quint32>> crcAside = crcReadAside(held, path);
    std::shared_ptr<db::Database> database = openedOrNone(path);
    // A CRC read before the walk holds for the bytes it found: were they changed since, the
    // stamp below differs and nothing is noted. Where it cannot be the noted one, the walk
    // does not wait for it.
    const bool mayBeNotedBytes = noted.crc && sizeAndHeaderOf(stamp) == sizeAndHeaderOf(noted.stamp);
    std::optional<quint32> crc;
    if (mayBeNotedBytes && crcAside.valid())
        crc = crcAside.get();
    const bool knownByCrc = mayBeNotedBytes && crc == noted.crc;
    check.sound = knownByCrc || (database && isIntact(*database, path));
    if (crcAside.valid())
        crc = crcAside.get();
    if (check.sound && !crc)
        crc = db::fileCrc(held);
    const bool databaseReadsHeldFile = database && !db::FileMoved(*database) && namesFile(path, held);
    const bool heldFileRead = knownByCrc ? namesFile(path, held) : databaseReadsHeldFile;
    if (check.sound && databaseReadsHeldFile)
        check.database = std::move(database);
    if (check.sound && heldFileRead && crc && stampOf(held) == stamp && !hasCommitLeftBeside(path)) {
        check.stampToNote = stamp;
        check.crc = *crc;
    }
    return check;
}

} // namespace

bool IsAsLeftSound(const QString& path)
{
    if (hasCommitLeftBeside(path))
        return false;
    const QString stamp = stampOf(path);
    return !stamp.isEmpty() && noteOf(path).stamp == stamp;
}

FileNote::FileNote(QString path, QString value)
    : path_(std::move(path)), value_(std::move(value))
{
}

FileNote::FileNote(FileNote&& other) noexcept
    : path_(std::move(other.path_)), value_(std::exchange(other.value_, std::nullopt))
{
}

FileNote& FileNote::operator=(FileNote&& other) noexcept
{
    if (this != &other) {
        write();
        path_ = std::move(other.path_);
        value_ = std::exchange(other.value_, std::nullopt);
    }
    return *this;
}

FileNote::~FileNote()
{
    write();
}

void FileNote::write()
{
    if (value_)
        RegSetString(HKEY_LOCAL_MACHINE, sectionKey(), valueNameOf(path_), *std::exchange(value_, std::nullopt));
}

bool CheckFile(const QString& path, std::shared_ptr<db::Database>* checked, FileNote& note)
{
    FileCheck check = checkFile(path, noteOf(path));
    note = FileNote(path, check.stampToNote.isEmpty()
                              ? QString()
                              : check.stampToNote + kCrcSeparator + QString::number(check.crc, 16));
    if (checked)
        *checked = std::move(check.database);
    return check.sound;
}

bool CheckAndNoteFile(const QString& path, std::shared_ptr<db::Database>* checked)
{
    FileNote note;
    const bool sound = CheckFile(path, checked, note);
    note.write();
    return sound;
}

void SetFileCheckOpenedHook(std::function<void(const QString&)> hook)
{
    checkOpenedHook = std::move(hook);
}

void NoteFileAsLeft(const QString& path, bool replacedWhileOpen)
{
    if (replacedWhileOpen)
        forget(path);
    else if (!IsAsLeftSound(path))
        CheckAndNoteFile(path);
}
