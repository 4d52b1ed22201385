#include "core/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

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

// A run killed while it wrote the settings left its whole copy beside the file: the next
// opening removes it, and nothing else.
TEST_F(SettingsTest, ACopyLeftByAKilledWriteGoesWhenTheSettingsAreOpened)
{
    settings::set(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN"), QStringLiteral("1"));
    const QStringList left{QStringLiteral("QRD_100D.ini.Ab3xZ9"), QStringLiteral("QRD_100D.ini.000000")};
    const QStringList kept{QStringLiteral("QRD_100D.ini.bak"), QStringLiteral("QRD_100D.ini.Ab3xZ9.old"),
                           QStringLiteral("other.ini.Ab3xZ9")};
    for (const QString& name : left + kept) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    settings::useFile(iniPath());
    for (const QString& name : left)
        EXPECT_FALSE(QFile::exists(dir_.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(dir_.filePath(name))) << name.toStdString();
    EXPECT_EQ(settings::get(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN")), QStringLiteral("1"));
}

} // namespace
