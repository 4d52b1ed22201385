// The start window: databases opened or created, the user mode, the one-second start and Cancel.

#include "shell_fixture.h"

#include "app/derEdevud.h"
#include "app/frmStart.h"
#include "app/startup.h"
#include "core/wait.h"
#include "db/db.h"
#include "db/file_seal.h"
#include "shellstate/command_line.h"
#include "shellstate/registry.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <string>
#include <QLabel>

namespace {

using StartWindowTest = ShellTest;

struct ModeCase {
    const char* commandLine;
    const char* storedMode;   // nullptr: none stored
    std::uint8_t expected;
};

TEST_F(StartWindowTest, UserModeComesFromTheSwitchOrTheStoredValue)
{
    const ModeCase cases[] = {
        {"/mode:1", "0", 1},
        {"/mode:0", "1", 0},
        {"/mode:7", nullptr, 1},
        {"/mode:x", "1", 0},
        {"/mode:", "1", 0},
        {"-a /mode:1 -b", nullptr, 1},
        {"/MODE:1", "0", 0},   // the switch is case-sensitive: the stored value decides
        {"/MODE:0", "1", 1},
        {"", "1", 1},
        {"", nullptr, 0},
        {"", "5", 0},          // a mode the list does not hold selects nothing: SUPER
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(std::string(c.commandLine) + " / " + (c.storedMode ? c.storedMode : "none"));
        writeSettings(QString("[FORMDEF]\nAPPRUN=1\n") + (c.storedMode ? QString("USER_MODE=") + c.storedMode : QString()));
        startProgram(c.commandLine);
        EXPECT_EQ(gnUserMode, c.expected);
        EXPECT_EQ(stored("FORMDEF", "USER_MODE"), QString::number(c.expected));
        DestroyMainWindow();
        ResetProgramState();
    }
}

TEST_F(StartWindowTest, TheMainWindowOpensByItselfAfterOneSecond)
{
    SetCommandLine("/mode:1");
    ASSERT_TRUE(Main());
    ASSERT_NE(StartWindow(), nullptr);
    EXPECT_EQ(StartWindow()->cboUser->currentText(), "ADMIN");
    EXPECT_EQ(MainWindow(), nullptr);
    // Waits are scaled like the timer: this is five seconds at most.
    EXPECT_TRUE(waitUntil([] { return MainWindow() != nullptr; }, 5'000'000));
    EXPECT_EQ(stored("FORMDEF", "USER_MODE"), "1");
}

TEST_F(StartWindowTest, TheUserCanChangeTheModeWithinTheSecond)
{
    ASSERT_TRUE(Main());
    StartWindow()->cboUser->setCurrentIndex(1);
    StartWindow()->cmdButtons_Click(0);
    EXPECT_EQ(gnUserMode, 1);
    EXPECT_NE(MainWindow(), nullptr);
}

TEST_F(StartWindowTest, CancelEndsTheProgramAndStoresNothing)
{
    writeSettings("[FORMDEF]\nAPPRUN=1\nUSER_MODE=1\n");
    SetCommandLine("/mode:0");
    ASSERT_TRUE(Main());
    StartWindow()->cmdButtons_Click(1);
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(stored("FORMDEF", "USER_MODE"), "1");
    pause(50'000);   // the stopped timer must not open the main window
    EXPECT_EQ(MainWindow(), nullptr);
}

// The main window built in the pause after the start window's first drawing, before OK.
derEdevud* mainWindowBuiltAhead()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<derEdevud*>(window); main && main != MainWindow())
            return main;
    }
    return nullptr;
}

// The start window drawn the first time, with its OK timer stopped: the main window built ahead.
QPointer<derEdevud> mainWindowAfterTheStartWindowsDrawing()
{
    StartWindow()->tmrWait.setEnabled(false);   // its second, scaled to a millisecond, would press OK
    EXPECT_EQ(mainWindowBuiltAhead(), nullptr);
    StartWindow()->grab();   // its first drawing (offscreen, the window is not drawn by itself)
    waitUntil([] { return mainWindowBuiltAhead() != nullptr; }, 500'000);
    return mainWindowBuiltAhead();
}

TEST_F(StartWindowTest, OkShowsTheMainWindowBuiltWhileTheStartWindowShowed)
{
    ASSERT_TRUE(Main());
    const QPointer<derEdevud> ahead = mainWindowAfterTheStartWindowsDrawing();
    ASSERT_TRUE(ahead);
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_EQ(MainWindow(), nullptr);
    StartWindow()->cmdButtons_Click(0);
    EXPECT_EQ(MainWindow(), ahead.data());
    EXPECT_TRUE(ahead->isVisible());
    pause(50'000);   // the start window, gone, leaves it
    EXPECT_EQ(MainWindow(), ahead.data());
}

TEST_F(StartWindowTest, CancelDiscardsTheMainWindowBuiltAhead)
{
    ASSERT_TRUE(Main());
    const QPointer<derEdevud> ahead = mainWindowAfterTheStartWindowsDrawing();
    ASSERT_TRUE(ahead);
    StartWindow()->cmdButtons_Click(1);
    EXPECT_TRUE(waitUntil([&] { return ahead.isNull(); }, 500'000));
    EXPECT_EQ(MainWindow(), nullptr);
}

TEST_F(StartWindowTest, DatabasesAndLanguageAreTaken)
{
    writeSettings("[FORMDEF]\nAPPRUN=1\nUSE_LANG=1\n");
    ASSERT_TRUE(Main());
    EXPECT_EQ(gnLanguage, 1);
    ASSERT_TRUE(gdbSheetInfo);
    EXPECT_TRUE(gdbSheetInfo->hasTable("lang_table"));
    ASSERT_TRUE(gdbLinkInfo);
    EXPECT_EQ(gsSystemName, "Corvanta 100");
    EXPECT_EQ(gsOldSystemName, "Veltrix100");
}

// The window is built before the language is read: its captions must still follow it, each
// shown in full.
struct StartCaptions {
    std::uint8_t language;
    const char* userMode;
    const char* ok;
    const char* cancel;
};

TEST_F(StartWindowTest, CaptionsShowInTheLanguageChosen)
{
    const StartCaptions cases[] = {
        {0, "User Mode", "OK", "Cancel"},
        {1, "사용자 모드", "확인", "취소"},
        {7, "Modalità utente", "OK", "Annulla"},
        {8, "Modo de usuario", "Aceptar", "Cancelar"},
        {10, "Режим пользователя", "ОК", "Отмена"},
    };
    for (const StartCaptions& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        writeSettings(QStringLiteral("[FORMDEF]\nAPPRUN=1\nUSE_LANG=%1\n").arg(c.language));
        ASSERT_TRUE(Main());
        frmStart& window = *StartWindow();
        window.tmrWait.setEnabled(false);
        const std::pair<QWidget*, QString> captions[] = {
            {window.lblUserMode, window.lblUserMode->text()},
            {window.cmdButtons[0], window.cmdButtons[0]->text()},
            {window.cmdButtons[1], window.cmdButtons[1]->text()},
        };
        EXPECT_EQ(captions[0].second, QString::fromUtf8(c.userMode));
        EXPECT_EQ(captions[1].second, QString::fromUtf8(c.ok));
        EXPECT_EQ(captions[2].second, QString::fromUtf8(c.cancel));
        for (const auto& [widget, text] : captions)
            EXPECT_LE(widget->fontMetrics().horizontalAdvance(text), widget->width()) << text.toStdString();
        delete StartWindow();
        ResetProgramState();
    }
}

// The build seals the definitions, so that a start spares their page walk; nothing of a start
// may write them, or every later start would walk them again.
TEST_F(StartWindowTest, TheDefinitionsAreSealedAsBuiltAndAStartLeavesThemSo)
{
    const QString path = pathOf("DB_100D/SheetInfo.mdb");
    ASSERT_TRUE(db::sealHolds(path));
    startProgram();
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(db::sealHolds(path));
}

TEST_F(StartWindowTest, TheLinkDatabaseIsCreatedOnceWithItsTable)
{
    const QString linkPath = pathOf("DB_100D/LinkInfo.mdb");
    ASSERT_FALSE(QFile::exists(linkPath));
    ASSERT_TRUE(Main());
    ASSERT_TRUE(QFile::exists(linkPath));

    const db::TableDef commInfo = gdbLinkInfo->tableDef("comm_info");
    ASSERT_EQ(commInfo.fields.size(), 4u);
    EXPECT_EQ(commInfo.fields[0].name, "address");
    EXPECT_EQ(commInfo.fields[0].type, db::FieldType::Text);
    EXPECT_EQ(commInfo.fields[0].size, 255);
    EXPECT_EQ(commInfo.fields[1].name, "port");
    EXPECT_EQ(commInfo.fields[1].size, 21);
    EXPECT_EQ(commInfo.fields[2].name, "kind");
    EXPECT_EQ(commInfo.fields[2].type, db::FieldType::Byte);
    EXPECT_EQ(commInfo.fields[3].name, "upgrade");
    EXPECT_EQ(commInfo.fields[3].type, db::FieldType::Boolean);
    EXPECT_TRUE(gdbLinkInfo->openRecordset("SELECT * FROM comm_info")->eof());

    gdbLinkInfo->execute("INSERT INTO comm_info (address, port, kind) VALUES ('Head office', '10.0.0.9', 1)");
    delete StartWindow();
    ResetProgramState();
    gdbLinkInfo.reset();

    ASSERT_TRUE(Main());
    auto sites = gdbLinkInfo->openRecordset("SELECT * FROM comm_info");
    ASSERT_FALSE(sites->eof());
    EXPECT_EQ(sites->field("address").toText(), "Head office");
}

// Definitions the program cannot read end the start with one box that names the file and says
// to reinstall, in the language chosen; no exception leaves the start, no window is left.
struct LostDefinitions {
    const char* name;
    std::function<void(const QString& path)> damage;
};

void overwriteFrom(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(at);
    file.write(bytes);
}

TEST_F(StartWindowTest, DefinitionsMissingWrongOrDamagedEndTheStartWithTheReinstallBox)
{
    const LostDefinitions cases[] = {
        {"missing", [](const QString& path) { QFile::remove(path); }},
        {"a configuration file in their place",
         [this](const QString& path) {
             QFile::remove(path);
             QFile::copy(pathOf("DB_100D/D100pInit.mdb"), path);
         }},
        {"pages overwritten", [](const QString& path) { overwriteFrom(path, 8192, QByteArray(64 * 1024, '\x5a')); }},
        {"cut short", [](const QString& path) { QFile(path).resize(QFileInfo(path).size() / 3); }},
        {"no database at all", [](const QString& path) {
             QFile::remove(path);
             overwriteFrom(path, 0, "plain text");
         }},
    };
    const QString path = pathOf("DB_100D/SheetInfo.mdb");
    const QString original = pathOf("SheetInfo.original");
    ASSERT_TRUE(QFile::copy(path, original));
    for (const LostDefinitions& lost : cases) {
        for (const std::uint8_t language : {std::uint8_t(0), std::uint8_t(8)}) {
            SCOPED_TRACE(std::string(lost.name) + ", language " + std::to_string(language));
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(original, path));
            lost.damage(path);
            RegSetString(HKEY_LOCAL_MACHINE, gsRegKey + "FORMDEF", "USE_LANG", QString::number(language));
            dialogs::Script user;
            user.answer(dialogs::OK);
            EXPECT_FALSE(Main());
            ASSERT_EQ(user.prompts().size(), 1u);
            const QString shown = user.prompts()[0].text;
            EXPECT_EQ(user.prompts()[0].style & 0x70, int(dialogs::Critical));
            EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
            EXPECT_TRUE(shown.contains(language == 0 ? "Reinstall the program" : "Vuelva a instalar el programa"))
                << shown.toStdString();
            EXPECT_EQ(StartWindow(), nullptr);
            EXPECT_EQ(gdbSheetInfo, nullptr);
            ResetProgramState();
        }
    }
    // The same folder with its definitions whole starts again.
    dialogs::Script none;
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(original, path));
    EXPECT_TRUE(Main());
    EXPECT_NE(StartWindow(), nullptr);
}

} // namespace
