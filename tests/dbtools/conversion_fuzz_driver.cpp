// Fuzz target of the source check and the table walk of the database conversion: files of
// random bytes and byte-flipped copies of the older-system fixture file, from a fixed seed,
// go through the conversion window's Source (passcode scripted) and, when accepted, through
// the conversion of their tables. Fails on a crash, an escaping exception, or a file handle
// that a run leaves open.

#include "core/dialogs.h"
#include "core/paths.h"
#include "dbtools/database_conversion.h"
#include "dbtools/frmConvDb.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray mutated(const QByteArray& fixture, std::mt19937& random, long run)
{
    if (run % 2 == 1) {
        QByteArray noise(int(random() % 65536), '\0');
        for (char& byte : noise)
            byte = char(random());
        return noise;
    }
    QByteArray copy = fixture;
    const int flips = 1 + int(random() % 64);
    for (int flip = 0; flip < flips; ++flip)
        copy[int(random() % copy.size())] = char(random());
    return copy;
}

int accepted = 0;

// One source through the window; true when it went through without an escaping exception.
bool convertOnce(const QString& source, const QString& target)
{
    dialogs::Script user;
    // A damaged passcode is wrong: the empty answer ends the dialogue.
    user.file(source).input("Ab12").input("Ab12").input("");
    for (int message = 0; message < 8; ++message)
        user.answer(dialogs::OK);
    frmConvDb window;
    QTest::mouseClick(window.cmdSource, Qt::LeftButton);
    if (window.source().Path.isEmpty())
        return true;
    ++accepted;
    if (!QFile::copy(QDir(dbDir()).filePath(QStringLiteral("D100pInit_org.mdb")), target))
        return false;
    try {
        ConvertDatabaseTables(target, window.source(), {});
    } catch (const std::exception&) {
        // A source that fails to open is a failed Start, not a fault.
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const long runs = argc > 1 ? std::atol(argv[1]) : 300;
    QTemporaryDir folder;
    setProgramDir(folder.path());
    QDir(folder.path()).mkpath(QStringLiteral("DB_100D"));
    QDir(folder.path()).mkpath(QStringLiteral("DB_USER"));
    for (const char* name : {"SheetInfo.mdb", "D100pInit_org.mdb"}) {
        const QString built = QStringLiteral(CORV_PROGRAM_DIR "/DB_100D/") + QLatin1String(name);
        if (!QFile::copy(built, QDir(dbDir()).filePath(QLatin1String(name)))) {
            std::fprintf(stderr, "cannot copy %s\n", name);
            return 2;
        }
    }
    gdbSheetInfo = db::Database::open(QDir(dbDir()).filePath(QStringLiteral("SheetInfo.mdb")), true);
    const QByteArray fixture = readAll(QStringLiteral(CORV_OLD_SYSTEM_FILE));
    const QString source = QDir(userDbDir()).filePath(QStringLiteral("source.dpl"));
    const QString target = QDir(userDbDir()).filePath(QStringLiteral("target.dpl"));

    // The intact file first: what Qt opens once for its first window is not a run's leak.
    writeAll(source, fixture);
    if (!convertOnce(source, target)) {
        std::fprintf(stderr, "the intact fixture did not convert\n");
        return 1;
    }
    QFile::remove(target);
    const int descriptors = openDescriptors();

    std::mt19937 random(20260612);
    for (long run = 0; run < runs; ++run) {
        gnCountry = 1;
        gnSystemId = 39;
        if (!writeAll(source, mutated(fixture, random, run)) || !convertOnce(source, target)) {
            std::fprintf(stderr, "run %ld failed\n", run);
            return 1;
        }
        QFile::remove(target);
        QFile::remove(source);
        if (openDescriptors() != descriptors) {
            std::fprintf(stderr, "run %ld left %d file handles open\n", run, openDescriptors() - descriptors);
            return 1;
        }
    }
    gdbSheetInfo.reset();
    std::printf("%ld sources, %d of them accepted and converted\n", runs, accepted - 1);
    return 0;
}
