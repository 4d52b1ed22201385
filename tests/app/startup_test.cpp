// Start-up: the single-copy guard, the first-run defaults and the fallbacks of the settings.

#include "shell_fixture.h"

#include "../common/prompt_matchers.h"

#include "app/frmStart.h"
#include "app/startup.h"
#include "shellstate/registry.h"
#include "shellstate/shell_globals.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QSettings>

#include <functional>

namespace {

using StartupTest = ShellTest;

// Every value the first run writes, and nothing else.
const std::map<QString, QString> kDefaults = {
    {"FORMDEF/APPRUN", "1"},
    {"FORMDEF/MENUDISPLAY", "0"},
    {"FORMDEF/IMPORT_FILE_PATH", ""},
    {"COMMSETUP/BAUDRATE", "19200"},
    {"COMMSETUP/COMPORT", "1"},
    {"COMMSETUP/LINKKIND", "0"},
    {"COMMSETUP/IP_ADDR", ""},
    {"COMMSETUP/SELECTMODEM", "U.S. Robotics 56K Faxmodem"},
    {"OPTION/FIXEDBACK", "-2147483633"},
    {"OPTION/FIXEDFONT", "-2147483630"},
    {"OPTION/FIELDBACK", "-2147483643"},
    {"OPTION/FIELDFONT", "-2147483640"},
    {"OPTION/ALTERCOLOR", "-2147483643"},
    {"OPTION/ALTERNATE", "0"},
};

// Reads the file through a QSettings of its own, so the result is what reached the disk and not
// what the program holds in memory. Keys come back as section and name, such as
// COMMSETUP/BAUDRATE, which is the form kDefaults uses, and the map's ordering makes the order in
// the file irrelevant.
std::map<QString, QString> storedValues(const QString& iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    std::map<QString, QString> values;
    for (const QString& key : ini.allKeys())
        values[key] = ini.value(key).toString();
    return values;
}

// Ends one run and clears its state within the same process, so that Main can be called again. The
// settings file is left alone, which lets the next run see what the last one stored or what a test
// has written since.
void restartProgram()
{
    delete StartWindow();
    ResetProgramState();
}

TEST_F(StartupTest, FirstRunWritesExactlyTheDefaults)
{
    ASSERT_TRUE(Main());
    // Comparing whole maps fails on an extra key as well as on a missing or different one.
    EXPECT_EQ(storedValues(settingsPath()), kDefaults);

    EXPECT_EQ(gtComm.BaudRate, 19200);
    EXPECT_EQ(gnSavedBaudRate, 19200);
    EXPECT_EQ(gtComm.ComPort, 1);
    EXPECT_EQ(gtComm.LinkKind, 0);
    EXPECT_EQ(gtComm.ModemName, "U.S. Robotics 56K Faxmodem");
    EXPECT_EQ(gtComm.PhoneNumber, "");
    // The stored colours are signed decimal text for 32-bit values with the top bit set:
    // 0x8000000F is -2147483648 + 15 = -2147483633, the default of FIXEDBACK, and 0x80000008 is
    // -2147483640, that of FIELDFONT.
    EXPECT_EQ(gnFixedBackColor, std::int32_t(0x8000000F));
    EXPECT_EQ(gnFieldForeColor, std::int32_t(0x80000008));
    EXPECT_EQ(gbAlternateRows, 0);
    EXPECT_EQ(gbTreeByFunction, 0);
}

TEST_F(StartupTest, LaterStartsWriteNothing)
{
    ASSERT_TRUE(Main());
    restartProgram();
    // A run that is not the first, even with APPRUN "0" and values changed meanwhile.
    RegSetString(HKEY_LOCAL_MACHINE, gsRegKey + "FORMDEF", "APPRUN", "0");
    RegSetString(HKEY_LOCAL_MACHINE, gsRegKey + "COMMSETUP", "BAUDRATE", "9600");
    // Taken after both edits and compared as raw text, so a later start that rewrote the file in
    // any other form would show even if the values stayed equal.
    const QString before = settingsText();

    ASSERT_TRUE(Main());
    EXPECT_EQ(settingsText(), before);
    EXPECT_EQ(gtComm.BaudRate, 9600);
}

TEST_F(StartupTest, AnEmptyAppRunWritesTheDefaultsAgain)
{
    // An APPRUN that is present but empty counts as a first run, unlike the "0" in the test above.
    // The defaults then replace values already there: MENUDISPLAY goes from 1 to 0 and BAUDRATE
    // from 9600 to 19200.
    writeSettings("[FORMDEF]\nAPPRUN=\nMENUDISPLAY=1\n[COMMSETUP]\nBAUDRATE=9600\n");
    ASSERT_TRUE(Main());
    EXPECT_EQ(storedValues(settingsPath()), kDefaults);
    EXPECT_EQ(gtComm.BaudRate, 19200);
    EXPECT_EQ(gbTreeByFunction, 0);
}

struct FallbackCase {
    const char* name;
    const char* ini;                      // below [FORMDEF] APPRUN=1
    // A function rather than a value, because the global has to be read after Main has loaded this
    // case's settings.
    std::function<std::int64_t()> read;
    std::int64_t expected;
};

TEST_F(StartupTest, ValuesFallBackWhenMissingEmptyOrNotText)
{
    const auto baud = [] { return std::int64_t(gtComm.BaudRate); };
    const auto comPort = [] { return std::int64_t(gtComm.ComPort); };
    const auto linkKind = [] { return std::int64_t(gtComm.LinkKind); };
    const auto tree = [] { return std::int64_t(gbTreeByFunction); };
    const auto fixedBack = [] { return std::int64_t(gnFixedBackColor); };
    const auto alternate = [] { return std::int64_t(gbAlternateRows); };
    // The speed cases separate two outcomes. QSettings hands back @ByteArray(9600) as bytes and an
    // unquoted 9600, 4800 as a list, and neither is text, so the default 19200 applies. Text that
    // is merely not a number is converted instead: "fast" gives 0, and " 38400bps" gives 38400
    // from its leading digits. Flags that are on read as -1, not 1.
    const std::vector<FallbackCase> cases = {
        {"missing speed", "", baud, 19200},
        {"empty speed", "[COMMSETUP]\nBAUDRATE=\n", baud, 19200},
        {"speed stored as bytes", "[COMMSETUP]\nBAUDRATE=@ByteArray(9600)\n", baud, 19200},
        {"speed stored as a list", "[COMMSETUP]\nBAUDRATE=9600, 4800\n", baud, 19200},
        {"speed not a number", "[COMMSETUP]\nBAUDRATE=fast\n", baud, 0},
        {"speed with blanks and a tail", "[COMMSETUP]\nBAUDRATE=\" 38400bps\"\n", baud, 38400},
        {"missing port", "", comPort, 1},
        {"port", "[COMMSETUP]\nCOMPORT=3\n", comPort, 3},
        {"missing link kind", "", linkKind, 0},
        {"LAN link", "[COMMSETUP]\nLINKKIND=2\n", linkKind, 2},
        {"missing tree mode", "", tree, 0},
        {"tree by function", "[FORMDEF]\nMENUDISPLAY=1\n", tree, -1},
        {"tree mode 2 is by hundreds", "[FORMDEF]\nMENUDISPLAY=2\n", tree, 0},
        {"missing colour is black", "", fixedBack, 0},
        {"colour", "[OPTION]\nFIXEDBACK=255\n", fixedBack, 255},
        {"system colour", "[OPTION]\nFIXEDBACK=-2147483633\n", fixedBack, -2147483633LL},
        {"missing alternate", "", alternate, 0},
        {"alternate 0", "[OPTION]\nALTERNATE=0\n", alternate, 0},
        {"alternate False", "[OPTION]\nALTERNATE=False\n", alternate, 0},
        {"alternate True", "[OPTION]\nALTERNATE=True\n", alternate, -1},
        {"alternate non-zero number", "[OPTION]\nALTERNATE=5\n", alternate, -1},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // INI sections may repeat; the reader merges them.
        writeSettings(QString("[FORMDEF]\nAPPRUN=1\n") + c.ini);
        // A failed start leaves the whole test here, so the remaining cases do not run.
        ASSERT_TRUE(Main());
        EXPECT_EQ(c.read(), c.expected);
        // Needed on each turn: the running program keeps its instance name, and the next Main
        // would be refused while it is held.
        restartProgram();
    }
}

TEST_F(StartupTest, TextValuesFallBack)
{
    // The phone number has a leading zero to show that it stays text, and the empty SELECTMODEM
    // gives the default modem name just as a missing one would.
    writeSettings("[FORMDEF]\nAPPRUN=1\n[COMMSETUP]\nIP_Addr=10.1.2.3\nRMTTELNO=0123\nSELECTMODEM=\n");
    ASSERT_TRUE(Main());
    EXPECT_EQ(gsIpAddress, "10.1.2.3");   // value names compare without case
    EXPECT_EQ(gtComm.PhoneNumber, "0123");
    EXPECT_EQ(gtComm.ModemName, "U.S. Robotics 56K Faxmodem");
}

TEST_F(StartupTest, ASecondCopyIsRefused)
{
    // Listening on the instance name is all it takes to look like a running copy. The server has
    // to outlive the call to Main, hence a local of the whole test.
    QLocalServer runningCopy;
    ASSERT_TRUE(runningCopy.listen(InstanceName()));
    dialogs::Script user;
    user.answer(dialogs::OK);

    EXPECT_FALSE(Main());
    const QString duplicated = QStringLiteral("Veruvo Zudovuz was duplicated.");
    EXPECT_THAT(user.prompts(), ::testing::ElementsAre(IsMessage(
                                    {.text = duplicated, .title = duplicated, .style = dialogs::OKOnly | dialogs::Information})));
    // The refusal comes before the start window is made and before the first run stores its
    // defaults.
    EXPECT_EQ(StartWindow(), nullptr);
    EXPECT_EQ(stored("FORMDEF", "APPRUN"), "<none>");
}

TEST_F(StartupTest, TheCopyThatRunsKeepsItsName)
{
    ASSERT_TRUE(Main());
    QLocalServer second;
    // Main has already returned, so this proves the name is held for the whole run and not just
    // while the guard checks it.
    EXPECT_FALSE(second.listen(InstanceName()));
}

TEST_F(StartupTest, RegistryOutsideTheProgramKeyHoldsNothing)
{
    // A write outside the program's key is dropped: it neither lands in the program's own FORMDEF
    // section nor can be read back from where it was sent.
    RegSetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other\\FORMDEF", "APPRUN", "1");
    EXPECT_EQ(stored("FORMDEF", "APPRUN"), "<none>");
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other\\FORMDEF", "APPRUN"), "");
    // Both the section and the value name are written in another case than they are read in.
    RegSetString(HKEY_LOCAL_MACHINE, gsRegKey + "formdef", "AppRun", "7");
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, gsRegKey + "FORMDEF", "APPRUN"), "7");
}

// The README and the file dialogs know a DB_USER folder beside the program; a fresh program
// folder has none until the first start makes it.
TEST_F(StartupTest, TheFirstStartMakesTheUsersFolderTheFileDialogsOpenIn)
{
    ASSERT_TRUE(QDir(pathOf("DB_USER")).removeRecursively());
    dialogs::Script user;
    user.file("");
    startProgram("/off");
    EXPECT_TRUE(QFileInfo(pathOf("DB_USER")).isDir());
    // Has to stop the test on failure, because the next line reads the first prompt.
    ASSERT_EQ(user.prompts().size(), 1u);
    // Canonical paths resolve links and relative parts, so two spellings of the same folder
    // compare equal.
    EXPECT_EQ(QDir(user.prompts()[0].defaultText).canonicalPath(), QDir(pathOf("DB_USER")).canonicalPath());
}

} // namespace
