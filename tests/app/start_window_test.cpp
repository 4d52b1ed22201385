// The start window: databases opened or created, the user mode, the one-second start and Cancel.

#include "shell_fixture.h"

#include "app/derEdevud.h"
#include "app/frmStart.h"
#include "app/start_picture.h"
#include "app/start_read_ahead.h"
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
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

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

void flipByteAt(const QString& path, qint64 at)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(at));
    const char byte = file.read(1).at(0);
    file.seek(at);
    file.write(QByteArray(1, char(byte ^ 0x01)));
}

// The file offset of the first key byte of an index's first entry: down its leftmost children
// from the root page the schema names, to the first cell of a leaf page.
qint64 firstIndexKeyAt(const QString& path, const QString& index)
{
    qint64 page = 0;
    {
        const auto file = db::Database::open(path, true);
        const auto root = file->openRecordset(
            QStringLiteral("SELECT DISTINCT rootpage FROM sqlite_master WHERE name = '%1'").arg(index));
        page = root->field(0).toLong();
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const auto byteAt = [&](qint64 at) { return quint8(bytes.at(at)); };
    const auto varintAt = [&](qint64& at) {
        qint64 value = 0;
        for (int i = 0; i < 9; ++i) {
            const quint8 byte = byteAt(at++);
            value = i == 8 ? value << 8 | byte : value << 7 | (byte & 0x7f);
            if (i < 8 && !(byte & 0x80))
                break;
        }
        return value;
    };
    const qint64 pageSize = byteAt(16) << 8 | byteAt(17);
    constexpr quint8 kInteriorIndexPage = 0x02;
    qint64 start = (page - 1) * pageSize;
    const auto firstCellAt = [&] {
        const qint64 pointers = start + (byteAt(start) == kInteriorIndexPage ? 12 : 8);
        return start + (byteAt(pointers) << 8 | byteAt(pointers + 1));
    };
    while (byteAt(start) == kInteriorIndexPage) {
        const qint64 cell = firstCellAt();
        page = qint64(byteAt(cell)) << 24 | byteAt(cell + 1) << 16 | byteAt(cell + 2) << 8 | byteAt(cell + 3);
        start = (page - 1) * pageSize;
    }
    qint64 at = firstCellAt();
    varintAt(at);   // the payload's size
    const qint64 record = at;
    return record + varintAt(at);   // past the record's header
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
        // Every page sound, the seal left as it was: an index that misses a row of its table.
        {"a key of an index changed",
         [](const QString& path) { flipByteAt(path, firstIndexKeyAt(path, QStringLiteral("card_define$unique1"))); }},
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

// The seal read ahead of the start answers that start only: another file, or the definitions
// opened again after they were damaged, are read afresh.
TEST_F(StartWindowTest, TheSealReadAheadAnswersOnceAndOnlyForItsFile)
{
    const QString path = DefinitionsPath();
    ASSERT_EQ(path, pathOf("DB_100D/SheetInfo.mdb"));
    const QString other = pathOf("SheetInfo.other");
    ASSERT_TRUE(QFile::copy(path, other));
    overwriteFrom(other, 8192, QByteArray(16, '\x5a'));
    const StartReadAhead readAhead(path);
    EXPECT_FALSE(DefinitionsSealHolds(other));
    EXPECT_TRUE(DefinitionsSealHolds(path));
    overwriteFrom(path, 8192, QByteArray(16, '\x5a'));
    EXPECT_FALSE(DefinitionsSealHolds(path));
}

// Opened ahead of the start, on the read-ahead's thread, definitions the program cannot read
// end the start as they do when opened by the start window: what their opening threw there is
// told by the same box.
TEST_F(StartWindowTest, DefinitionsOpenedAheadEndABrokenStartWithTheSameBox)
{
    const QString path = DefinitionsPath();
    const LostDefinitions cases[] = {
        {"missing", [](const QString& path) { QFile::remove(path); }},
        {"no database at all", [](const QString& path) {
             QFile::remove(path);
             overwriteFrom(path, 0, "plain text");
         }},
    };
    for (const LostDefinitions& lost : cases) {
        SCOPED_TRACE(lost.name);
        lost.damage(path);
        StartReadAhead readAhead(path);
        dialogs::Script user;
        user.answer(dialogs::OK);
        EXPECT_FALSE(Main());
        ASSERT_EQ(user.prompts().size(), 1u);
        EXPECT_TRUE(user.prompts()[0].text.contains("Reinstall the program"));
        EXPECT_EQ(gdbSheetInfo, nullptr);
        ResetProgramState();
    }
}

TEST_F(StartWindowTest, TheDefinitionsOpenedAheadServeTheStart)
{
    StartReadAhead readAhead(DefinitionsPath());
    ASSERT_TRUE(Main());
    ASSERT_TRUE(gdbSheetInfo);
    EXPECT_EQ(gdbSheetInfo->path(), DefinitionsPath());
    EXPECT_TRUE(gdbSheetInfo->hasTable("lang_table"));
    EXPECT_EQ(StartWindow()->cmdButtons[0]->text(), LoadTitleString(9543));
}

struct FamiliesCase {
    const char* name;
    QStringList system;
    QStringList expected;
};

TEST(StartLettering, AsksFirstForTheFirstFamilyTheSystemLists)
{
    const QStringList asked = {"Impact", "Nimbus Sans Narrow", "DejaVu Sans Condensed", "Sans Serif"};
    const FamiliesCase cases[] = {
        {"first listed: whole", {"Impact", "DejaVu Sans"}, asked},
        {"second listed", {"DejaVu Sans", "Nimbus Sans Narrow"}, asked.mid(1)},
        {"third listed", {"DejaVu Sans Condensed"}, asked.mid(2)},
        {"listed under a foundry", {"Nimbus Sans Narrow [URW]", "Nimbus Sans Narrow [UKWN]"}, asked.mid(1)},
        {"in other letter case", {"nimbus sans narrow"}, asked.mid(1)},
        {"a longer family's name is not the family", {"Impact Label", "Nimbus Sans Narrow Light"}, asked},
        {"none but the generic one: whole", {"Sans Serif", "DejaVu Sans"}, asked},
        {"nothing listed: whole", {}, asked},
    };
    for (const FamiliesCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FamiliesFromFirstInstalled(asked, c.system), c.expected);
    }
}

// Asked from the first family the system has, the lettering is drawn in the font the whole list
// found.
TEST(StartLettering, KeepsItsFontOnceNarrowedToInstalledFamilies)
{
    const QFont whole = StartLetteringFont({});
    const QFont narrowed = StartLetteringFont(QFontDatabase::families());
    EXPECT_EQ(narrowed.families(), FamiliesFromFirstInstalled(whole.families(), QFontDatabase::families()));
    const QFontInfo was(whole);
    const QFontInfo is(narrowed);
    EXPECT_EQ(is.family(), was.family());
    EXPECT_EQ(is.styleName(), was.styleName());
    EXPECT_EQ(is.pixelSize(), was.pixelSize());
}

QImage asShown(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The picture drawn on the other thread is the one the window would draw itself, and the one
// it shows.
TEST_F(StartWindowTest, ThePictureDrawnAheadIsTheOneTheWindowDraws)
{
    QImage drawnHere(kStartPictureSize, QImage::Format_RGB32);
    {
        QPainter painter(&drawnHere);
        PaintStartPicture(painter, drawnHere.rect(), QApplication::font(), QFontDatabase::families());
    }
    const QRect pictureInWindow(QPoint(1, 1), kStartPictureSize);
    {
        frmStart window;
        EXPECT_EQ(asShown(window.grab(pictureInWindow).toImage()), drawnHere) << "drawn by the window, no reader";
    }
    const StartReadAhead readAhead(DefinitionsPath());
    const QImage drawnAhead = StartPictureDrawnAhead();
    ASSERT_FALSE(drawnAhead.isNull());
    EXPECT_EQ(asShown(drawnAhead), drawnHere);
    frmStart window;
    EXPECT_EQ(asShown(window.grab(pictureInWindow).toImage()), drawnHere) << "shown from the one drawn ahead";
}

} // namespace
