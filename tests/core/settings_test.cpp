#include "core/settings.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        settings::useFile(iniPath());
    }
    QString iniPath() const { return dir_.filePath(QStringLiteral("QRD_100D.ini")); }
    QString fileText() const
    {
        QFile file(iniPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir dir_;
};

TEST_F(SettingsTest, SectionAndKeyNamesCompareWithoutCase)
{
    settings::set(QStringLiteral("COMMSETUP"), QStringLiteral("IP_ADDR"), QStringLiteral("10.0.0.1"));
    settings::set(QStringLiteral("CommSetup"), QStringLiteral("IP_Addr"), QStringLiteral("192.168.1.20"));

    EXPECT_EQ(settings::get(QStringLiteral("commsetup"), QStringLiteral("ip_addr")), QStringLiteral("192.168.1.20"));
    EXPECT_TRUE(settings::contains(QStringLiteral("COMMSETUP"), QStringLiteral("Ip_Addr")));
    EXPECT_EQ(fileText().count(QStringLiteral("ip_addr"), Qt::CaseInsensitive), 1) << fileText().toStdString();
}

TEST_F(SettingsTest, MissingAndEmptyValuesGiveTheFallback)
{
    settings::set(QStringLiteral("FORMDEF"), QStringLiteral("IMPORT_FILE_PATH"), QString());

    EXPECT_FALSE(settings::contains(QStringLiteral("FORMDEF"), QStringLiteral("USE_LANG")));
    EXPECT_EQ(settings::get(QStringLiteral("FORMDEF"), QStringLiteral("USE_LANG"), QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(settings::get(QStringLiteral("NOSECTION"), QStringLiteral("USE_LANG")), QString());

    EXPECT_TRUE(settings::contains(QStringLiteral("FORMDEF"), QStringLiteral("IMPORT_FILE_PATH")));
    EXPECT_EQ(settings::get(QStringLiteral("FORMDEF"), QStringLiteral("IMPORT_FILE_PATH"), QStringLiteral("x")),
              QStringLiteral("x"));
}

// Texts that an INI file could take for lists, escapes or comments come back unchanged,
// also through a fresh reader of the file (each write is synced).
TEST_F(SettingsTest, TextsRoundTripThroughTheFile)
{
    const QStringList texts = {
        QStringLiteral("19200"),
        QStringLiteral("U.S. Robotics 56K Faxmodem"),
        QStringLiteral("a,b, c"),
        QStringLiteral("@Variant"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("x=y;z #not a comment"),
        QStringLiteral("C:\\Data\\import.xls"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("-2147483633"),
        QStringLiteral("전화 Телефон"),
    };
    for (int i = 0; i < texts.size(); ++i)
        settings::set(QStringLiteral("OPTION"), QStringLiteral("VALUE%1").arg(i), texts[i]);

    settings::useFile(iniPath());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(settings::get(QStringLiteral("OPTION"), QStringLiteral("value%1").arg(i)), texts[i]) << i;
}

TEST_F(SettingsTest, TextIsCutAtItsFirstNul)
{
    settings::set(QStringLiteral("COMMSETUP"), QStringLiteral("RMTTELNO"), QStringLiteral("0123") + QChar(0) + "999");
    EXPECT_EQ(settings::get(QStringLiteral("COMMSETUP"), QStringLiteral("RMTTELNO")), QStringLiteral("0123"));
}

TEST_F(SettingsTest, HandWrittenLowerCaseNamesAreFound)
{
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[formdef]\nAppRun=1\n");
    file.close();
    settings::useFile(iniPath());

    EXPECT_EQ(settings::get(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN")), QStringLiteral("1"));
    settings::set(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN"), QStringLiteral("2"));
    EXPECT_EQ(fileText().count(QStringLiteral("apprun"), Qt::CaseInsensitive), 1) << fileText().toStdString();
}

// Each write rewrites the whole file, synced to the disk: a value the file already holds is not
// written again; one another copy changed since is.
TEST_F(SettingsTest, AValueTheFileHoldsIsNotWrittenAgain)
{
    const auto fileIdentity = [this] {
        struct stat info = {};
        EXPECT_EQ(::stat(QFile::encodeName(iniPath()).constData(), &info), 0);
        return info.st_ino;
    };
    settings::set(QStringLiteral("FORMDEF"), QStringLiteral("USER_MODE"), QStringLiteral("1"));
    const ino_t written = fileIdentity();
    settings::set(QStringLiteral("formdef"), QStringLiteral("User_Mode"), QStringLiteral("1"));
    EXPECT_EQ(fileIdentity(), written) << "the same value rewrote the file";

    settings::set(QStringLiteral("FORMDEF"), QStringLiteral("USER_MODE"), QStringLiteral("0"));
    EXPECT_NE(fileIdentity(), written);
    EXPECT_EQ(settings::get(QStringLiteral("FORMDEF"), QStringLiteral("USER_MODE")), QStringLiteral("0"));

    // Another copy of the program stores another mode; ours stores "0" again.
    {
        QFile other(iniPath());
        ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        other.write("[FORMDEF]\nUSER_MODE=12\n");
    }
    settings::set(QStringLiteral("FORMDEF"), QStringLiteral("USER_MODE"), QStringLiteral("0"));
    EXPECT_TRUE(fileText().contains(QStringLiteral("USER_MODE=0"))) << fileText().toStdString();
}

// A lock on the settings taken by a run that is then killed: its file stays, naming a process
// that is gone.
void leaveLockOfAKilledRun(const QString& lockPath)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(lockPath);
        ::_exit(lock.lock() ? 0 : 1);   // no unlock: as a kill leaves it
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void makeFile(const QString& path, const QDateTime& modified = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    if (modified.isValid())
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// A run killed while it wrote the settings left its whole copy beside the file, and its lock:
// the next opening removes the copy, and nothing else. A name of the copy's shape is a
// technician's own unless such a lock tells a write was cut short after it was made.
TEST_F(SettingsTest, OnlyACopyLeftByAKilledWriteGoesWhenTheSettingsAreOpened)
{
    struct Case {
        const char* name;
        bool lockLeft;      // a write was cut short by a kill
        bool madeBefore;    // the file was there before that write started
        bool removed;
    };
    const Case cases[] = {
        {"QRD_100D.ini.AbxZqW", true, false, true},
        {"QRD_100D.ini.backup", true, false, true},    // as Qt could name it, made by the write
        {"QRD_100D.ini.backup", true, true, false},    // the technician's, older than the write
        {"QRD_100D.ini.AbxZqW", false, false, false},  // no write was cut short
        {"QRD_100D.ini.Ab3xZ9", true, false, false},   // Qt's names have no digits
        {"QRD_100D.ini.000000", true, false, false},
        {"QRD_100D.ini.bak", true, false, false},
        {"QRD_100D.ini.AbxZqWo", true, false, false},
        {"QRD_100D.ini.AbxZqW.old", true, false, false},
        {"other.ini.AbxZqW", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.lockLeft ? ", lock left" : ", no lock") + (c.madeBefore ? ", older" : ""));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("QRD_100D.ini"));
        settings::useFile(ini);
        settings::set(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN"), QStringLiteral("1"));
        const QString copy = dir.filePath(QString::fromLatin1(c.name));
        if (c.madeBefore)
            makeFile(copy, QDateTime::currentDateTime().addSecs(-60));
        if (c.lockLeft)
            leaveLockOfAKilledRun(ini + QStringLiteral(".lock"));
        if (!c.madeBefore)
            makeFile(copy);

        settings::useFile(ini);
        EXPECT_EQ(QFile::exists(copy), !c.removed);
        EXPECT_EQ(settings::get(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN")), QStringLiteral("1"));
    }
}

TEST_F(SettingsTest, AValueNoLongerUsedIsRemovedAndTheOthersStay)
{
    settings::set(QStringLiteral("FORMDEF"), QStringLiteral("TEMPORARY_FILES"), QStringLiteral("/a-000000.tmp"));
    settings::set(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN"), QStringLiteral("1"));
    settings::remove(QStringLiteral("formdef"), QStringLiteral("Temporary_Files"));
    settings::remove(QStringLiteral("FORMDEF"), QStringLiteral("NOT_THERE"));
    EXPECT_FALSE(settings::contains(QStringLiteral("FORMDEF"), QStringLiteral("TEMPORARY_FILES")));
    EXPECT_FALSE(fileText().contains(QStringLiteral("TEMPORARY_FILES"))) << fileText().toStdString();
    EXPECT_EQ(settings::get(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN")), QStringLiteral("1"));
}

} // namespace
