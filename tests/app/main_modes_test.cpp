// The main modes: which commands each mode offers to SUPER and ADMIN users, the status bar,
// and what entering a mode does to the tree, the sheet windows and the database.

#include "shell_fixture.h"

#include "app/derEdevud.h"
#include "app/main_modes.h"
#include "app/startup.h"
#include "sheetdef/workdb.h"
#include "shellstate/shell_globals.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QTreeWidget>

#include <set>

namespace {

using MainModesTest = ShellTest;

// The commands whose state the modes set, by name.
std::map<QString, QAction*> modeCommands(derEdevud& w)
{
    // The names are the keys by which enabledInMode and kNeverForAdmin refer to these commands, so
    // the spelling must be the same in all three. A command missing here is not checked by the
    // loop over this map.
    return {
        {"File/New", w.mnuFile[0]}, {"File/Open", w.mnuFile[1]}, {"File/Close", w.mnuFile[2]},
        {"File/Print", w.mnuFile[5]}, {"Link/Download", w.mnuLink[2]}, {"Link/Upload", w.mnuLink[3]},
        {"Link/CommSetup", w.mnuLink[5]}, {"Option/Import", w.mnuOption[0]},
        {"Option/FileUpload", w.mnuOption[1]}, {"Option/FileUploadOffLine", w.mnuOption[2]},
        {"Option/Conversion", w.mnuOption[3]}, {"Option/Language", w.mnuOption[4]},
        {"tool 1", w.tbrButtons[1]}, {"tool 2", w.tbrButtons[2]}, {"tool 3", w.tbrButtons[3]},
        {"tool 5", w.tbrButtons[5]}, {"tool 7", w.tbrButtons[7]}, {"tool 8", w.tbrButtons[8]},
        {"tool 10", w.tbrButtons[10]}, {"tool 11", w.tbrButtons[11]}, {"tool 13", w.tbrButtons[13]},
        {"tool 15", w.tbrButtons[15]}, {"tool 16", w.tbrButtons[16]},
    };
}

// The enabled commands of each mode for a SUPER user; every other mode command is disabled.
std::set<QString> enabledInMode(int mode)
{
    // Modes 1 and 3, without an open database, offer the same commands. The default branch serves
    // mode 4, the one other mode the tests pass.
    switch (mode) {
    case 1:
    case 3:
        return {"File/New", "File/Open", "Link/CommSetup", "Option/FileUpload", "Option/FileUploadOffLine",
                "Option/Conversion", "Option/Language", "tool 1", "tool 2", "tool 7", "tool 15", "tool 16"};
    case 2:
        return {"File/Close", "File/Print", "Link/Download", "Link/CommSetup", "Option/Import",
                "Option/FileUpload", "Option/FileUploadOffLine", "tool 3", "tool 5", "tool 7", "tool 13",
                "tool 15", "tool 16"};
    default:
        return {"Link/Download", "Link/Upload", "Option/FileUpload", "tool 5", "tool 8", "tool 10", "tool 11",
                "tool 13", "tool 15"};
    }
}

// These are taken away from the SUPER set, so an ADMIN user can lose commands but not gain any. In
// mode 4, for example, nine commands become six: Option/FileUpload, tool 13 and tool 15 go.
const std::set<QString> kNeverForAdmin = {"File/New", "Option/Conversion", "Option/FileUpload",
                                          "Option/FileUploadOffLine", "tool 1", "tool 13", "tool 15"};

void expectCommandsOfMode(derEdevud& window, int mode, bool admin)
{
    SCOPED_TRACE(QString("mode %1, %2").arg(mode).arg(admin ? "ADMIN" : "SUPER").toStdString());
    std::set<QString> enabled = enabledInMode(mode);
    if (admin) {
        // Erasing a name that the mode does not offer changes nothing, so one list serves all the
        // modes.
        for (const QString& command : kNeverForAdmin)
            enabled.erase(command);
    }
    // The loop runs over all the mode commands and not just the enabled ones, so a command left
    // enabled by an earlier mode fails as surely as one that is missing.
    for (const auto& [name, action] : modeCommands(window))
        EXPECT_EQ(action->isEnabled(), enabled.count(name) == 1) << name.toStdString();
    // The two entries take turns: on-line, in mode 4, the way off-line is shown, and in the other
    // modes the way on-line.
    EXPECT_EQ(window.mnuLink[0]->isVisible(), mode != 4) << "Link/On-Line shown";
    EXPECT_EQ(window.mnuLink[1]->isVisible(), mode == 4) << "Link/Off-Line shown";
    // Commands the modes leave alone.
    EXPECT_FALSE(window.mnuFile[3]->isVisible()) << "File/Save As stays hidden";
    EXPECT_TRUE(window.mnuFile[7]->isEnabled()) << "File/Exit";
    for (int button : {18, 20, 21})
        EXPECT_TRUE(window.tbrButtons[button]->isEnabled()) << "tool " << button;
    for (QAction* item : window.mnuWindow)
        EXPECT_TRUE(item->isEnabled());
    for (QAction* item : window.mnuHelp)
        EXPECT_TRUE(item->isEnabled());
}

TEST_F(MainModesTest, EachModeSetsItsCommandsForSuperAndAdmin)
{
    for (const bool admin : {false, true}) {
        // The switch decides the kind of user, so each kind needs a program start of its own.
        derEdevud& window = startProgram(admin ? "/mode:1" : "/mode:0");
        // Start mode at Load, then every transition in both directions.
        expectCommandsOfMode(window, 1, admin);
        // Starting from mode 1, the steps are 1-2, 2-4, 4-3, 3-2, 2-1, 1-4 and 4-1. Each mode
        // therefore has to undo what a different one set. The comma keeps both calls in the loop
        // body, the mode change first.
        for (int mode : {2, 4, 3, 2, 1, 4, 1})
            SetMainMode(std::uint8_t(mode)), expectCommandsOfMode(window, mode, admin);
        // The next pass starts the program again, so the window and the global state of this pass
        // have to go first. The reference to the window must not be used after this call.
        DestroyMainWindow();
        ResetProgramState();
    }
}

// The expected texts come from a function, so they are looked up when the row is checked, after
// its mode is set. The link defaults to LAN; only the serial and modem rows name another.
struct StatusCase {
    std::uint8_t mode;
    std::uint8_t country;
    std::array<QString, 4> (*expected)();
    std::uint8_t link = kLinkLan;
};

TEST_F(MainModesTest, TheStatusBarShowsModePathCountryAndSystem)
{
    derEdevud& window = startProgram();
    // All the values the panels can draw on are set once, so a row shows which of them its mode
    // picks. Versions are held in hundredths: 170 appears as V1.70 for the database in mode 2, and
    // 180 as V1.80 for the system in mode 4.
    gsDbPath = "/data/site.dpl";
    gnDbVersion = 170;
    gnSystemVersion = 180;
    gsIpAddress = "10.0.0.5";
    gtComm.ComPort = 2;
    gtComm.PhoneNumber = "0312345678";
    // Country 99 has no name and must leave its panel empty. The mode 3 row comes last, after the
    // on-line rows, so its neutral texts have to replace panels that were filled.
    const StatusCase cases[] = {
        {1, 1, [] { return std::array<QString, 4>{text(6040), text(6041), text(6040), text(6040)}; }},
        {2, 1, [] { return std::array<QString, 4>{text(6042), "/data/site.dpl (V1.70)", "USA", "Corvanta 100"}; }},
        {2, 0, [] { return std::array<QString, 4>{text(6042), "/data/site.dpl (V1.70)", "Korea", "Corvanta 100"}; }},
        {2, 99, [] { return std::array<QString, 4>{text(6042), "/data/site.dpl (V1.70)", "", "Corvanta 100"}; }},
        {4, 1, [] { return std::array<QString, 4>{text(6043), text(6046) + " : 10.0.0.5 (V1.80)", "USA", "Corvanta 100"}; }},
        {4, 1, [] { return std::array<QString, 4>{text(6043), text(6044) + " : COM 2 (V1.80)", "USA", "Corvanta 100"}; },
         kLinkSerial},
        {4, 1, [] { return std::array<QString, 4>{text(6043), text(6045) + " : 0312345678 (V1.80)", "USA", "Corvanta 100"}; },
         kLinkModem},
        {3, 1, [] { return std::array<QString, 4>{text(6040), text(6041), text(6040), text(6040)}; }},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Country and link are set before SetMainMode, since that call writes the panels from
        // them.
        gnCountry = c.country;
        gtComm.LinkKind = c.link;
        // The on-line mode shows a session that a login opened.
        gbOnLine = c.mode == 4 ? -1 : 0;
        SetMainMode(c.mode);
        const std::array<QString, 4> expected = c.expected();
        // The panels are counted from 1 and the array from 0, hence the shift by one.
        for (int panel = 1; panel <= 4; ++panel)
            EXPECT_EQ(window.sbPanels[panel]->text(), expected[panel - 1]) << "panel " << panel;
    }
    // Were these texts missing, the rows above would compare empty with empty and pass.
    EXPECT_FALSE(text(6040).isEmpty());
    EXPECT_FALSE(text(6041).isEmpty());
}

TEST_F(MainModesTest, TheCountryNameFollowsTheLanguage)
{
    // The settings are written before the start, which reads the language from them.
    writeSettings("[FORMDEF]\nAPPRUN=1\nUSE_LANG=1\n");
    derEdevud& window = startProgram();
    gsDbPath = "x.dpl";
    SetMainMode(2);
    EXPECT_EQ(window.sbPanels[3]->text(), QString::fromUtf8("미국"));
}

TEST_F(MainModesTest, ClosingTheDatabaseClosesSheetsTreeAndDatabase)
{
    derEdevud& window = startProgram();
    ASSERT_EQ(CreateWorkDatabase(pathOf("DB_USER/site.dpl"), -1).result, NewFileResult::Made);
    SetMainMode(2);
    EXPECT_TRUE(window.picForm->isEnabled());
    // A tree entry, two sheets and a selection are put in place first; on empty ones the checks
    // after mode 3 would prove nothing.
    new QTreeWidgetItem(window.tvTreeView, QStringList("100 : Station"));
    openStandInSheet(window);
    openStandInSheet(window);
    gsSelectedItem = "3";
    // Only the global changes here, not the menu. The check mark found on entry 7 at the end
    // therefore comes from SetMainMode, which brings the language menu into line with gnLanguage.
    gnLanguage = 7;

    SetMainMode(3);
    EXPECT_EQ(gnOpenSheets, 0);
    EXPECT_TRUE(window.mdiArea->subWindowList().isEmpty());
    EXPECT_EQ(window.tvTreeView->topLevelItemCount(), 0);
    EXPECT_FALSE(window.picForm->isEnabled());
    EXPECT_FALSE(gdbWork);
    EXPECT_EQ(gsSelectedItem, "");
    EXPECT_EQ(gbOnLine, 0);
    for (int i = 0; i < int(window.mnuOption1.size()); ++i)
        EXPECT_EQ(window.mnuOption1[i]->isChecked(), i == 7) << "language " << i;
}

// Only the session's owner goes on-line (a login) and off-line (its end): a mode shows it.
TEST_F(MainModesTest, ModesLeaveTheConnectionFlagToTheSession)
{
    startProgram();
    // Both states are tried, 0 for off-line and -1 for on-line, because a mode that forced either
    // value would pass with the other alone.
    for (const std::int16_t onLine : {std::int16_t(0), std::int16_t(-1)}) {
        SCOPED_TRACE(onLine);
        gbOnLine = onLine;
        // Mode 2 empties the selection while mode 4 keeps it, so it is filled again on each pass.
        gsSelectedItem = "4";
        SetMainMode(4);
        EXPECT_EQ(gbOnLine, onLine);
        EXPECT_EQ(gsSelectedItem, "4");
        SetMainMode(2);
        EXPECT_EQ(gbOnLine, onLine);
        EXPECT_EQ(gsSelectedItem, "");
    }
    // The last pass leaves the flag at -1; it goes back to off-line before the fixture ends the
    // test.
    gbOnLine = 0;
}

TEST_F(MainModesTest, CloseAllSheetsClosesEverySheetWindow)
{
    derEdevud& window = startProgram();
    for (int i = 0; i < 3; ++i)
        openStandInSheet(window);
    // The count is asserted first, so that the zero below is known to come from CloseAllSheets.
    ASSERT_EQ(gnOpenSheets, 3);
    CloseAllSheets();
    EXPECT_EQ(gnOpenSheets, 0);
    EXPECT_TRUE(window.mdiArea->subWindowList().isEmpty());
    EXPECT_EQ(window.ActiveForm(), nullptr);
}

} // namespace
