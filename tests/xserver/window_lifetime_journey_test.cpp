// Windows beside the main window, typed through the X server: Help / Contents chosen through
// the menu by its keys (Alt and F10) comes in front with the keys, the first time and when the
// help window shows already behind the main window; a sheet's print window closes with its
// sheet and with File / Close, and none shows once File / Open has opened another site's file.

#include "x_journey.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "app/help.h"
#include "core/dialogs.h"
#include "fixture_file.h"
#include "grid/grid_view.h"
#include "print/frmPrint.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTreeWidget>

#include <string>

namespace {

constexpr int kFileMenu = 0;
constexpr int kHelpMenu = 4;
constexpr int kFileOpen = 1;
constexpr int kFileClose = 2;
constexpr int kHelpContents = 0;
constexpr int kNamesSheet = 104;
constexpr int kPrintCornerLeft = 120;   // pixels of the moved print window left in sight

// How the menu is reached: Alt with the menu's letter, or F10 and then the menu's letter.
struct MenuKeys {
    const char* name;
    bool f10;
};

void PrintTo(const MenuKeys& keys, std::ostream* out)
{
    *out << keys.name;
}

class WindowLifetimeJourney : public XJourneyTest {
protected:
    // The menu's item typed by its letter, the menu reached as `keys` says: F10 opens the first
    // menu, Right goes on to the next.
    void chooseByKeys(const MenuKeys& keys, int menu, QAction* item)
    {
        if (!keys.f10) {
            chooseByMnemonics(menu, item);
            return;
        }
        derEdevud& main = *window_;
        key(xkey::kF10);
        ASSERT_TRUE(waitUntil([&] { return main.mnuMain[0]->isVisible(); })) << "F10 opened no menu: " << whereTheKeysGo();
        for (std::size_t next = 1; next <= std::size_t(menu); ++next) {
            key(xkey::kRight);
            ASSERT_TRUE(waitUntil([&] { return main.mnuMain[next]->isVisible(); })) << "Right did not open menu " << next;
        }
        key(mnemonicOf(item->text()));
    }

    void copyHelpFile()
    {
        QDir().mkpath(pathOf("help"));
        ASSERT_TRUE(QFile::copy(QString(CORV_PROGRAM_DIR) + "/help/Help_eng.hlp", pathOf("help/Help_eng.hlp")));
    }

    bool helpInFront()
    {
        return HelpWindow() && isActiveOnScreen(*HelpWindow());
    }

    // The sheet's Print command (Ctrl+P): its print window, in front. It is then moved aside
    // (set-up, as a technician drags it) so that a click reaches the sheet again.
    frmPrint* printWindowOf(frmChild& sheet)
    {
        if (!waitUntilShownOnScreen(&sheet))
            return nullptr;
        key('p', {xkey::kControl});
        if (!waitUntil([this] { return PrintWindow() && isActiveOnScreen(*PrintWindow()); }))
            return nullptr;
        frmPrint* window = PrintWindow();
        const QRect screen = window->screen()->geometry();
        window->move(screen.right() - kPrintCornerLeft, screen.bottom() - kPrintCornerLeft);
        return window;
    }

    // A click on the sheet's grid: the main window in front again, the sheet with the keys.
    bool backToTheSheet(frmChild& sheet)
    {
        grid::GridView& view = *sheet.grdFormView();
        clickAt(view.viewport(), view.cellRect(1, 0).center());
        return waitUntil([&] { return isActiveOnScreen(*window_) && view.hasFocus(); });
    }

    // No print window shows, nor waits hidden to be shown again.
    static bool noPrintWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<frmPrint*>(window) && window->isVisible())
                return false;
        return PrintWindow() == nullptr;
    }
};

class HelpInFrontJourney : public WindowLifetimeJourney, public ::testing::WithParamInterface<MenuKeys> {};

TEST_P(HelpInFrontJourney, HelpContentsFromTheMenuComesInFrontWithTheKeys)
{
    copyHelpFile();
    derEdevud& main = startOnXFixture();
    chooseByKeys(GetParam(), kHelpMenu, main.mnuHelp[kHelpContents]);
    ASSERT_TRUE(waitUntil([&] { return helpInFront(); })) << "the help window is not in front: " << whereTheKeysGo();
    screenshotOfScreen(QStringLiteral("help_from_the_menu"));

    // The main window clicked: the help window stays open behind it, and the menu brings it back.
    QTreeWidget& tree = *main.tvTreeView;
    clickAt(tree.viewport(), tree.viewport()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return isActiveOnScreen(main); })) << "the click did not take the main window in front";
    ASSERT_TRUE(HelpWindow() && HelpWindow()->isVisible());
    chooseByKeys(GetParam(), kHelpMenu, main.mnuHelp[kHelpContents]);
    EXPECT_TRUE(waitUntil([&] { return helpInFront(); })) << "the help window shown again stays behind: " << whereTheKeysGo();
}

INSTANTIATE_TEST_SUITE_P(MenuKeys, HelpInFrontJourney, ::testing::Values(MenuKeys{"Alt", false}, MenuKeys{"F10", true}),
                         [](const ::testing::TestParamInfo<MenuKeys>& info) { return std::string(info.param.name); });

TEST_F(WindowLifetimeJourney, ThePrintWindowClosesWithItsSheet)
{
    startOnXFixture();
    frmChild* sheet = openSheetWithReturn(kNamesSheet);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(printWindowOf(*sheet), nullptr) << "Ctrl+P showed no print window";
    screenshotOfScreen(QStringLiteral("print_window_of_a_sheet"));
    ASSERT_TRUE(backToTheSheet(*sheet)) << whereTheKeysGo();
    key(xkey::kF4, {xkey::kControl});
    ASSERT_TRUE(waitUntil([] { return OpenSheetWindows().empty(); })) << "Ctrl+F4 left the sheet open";
    EXPECT_TRUE(waitUntil(noPrintWindow)) << "the print window outlived its sheet";
}

// File / Close, then File / Open of another site's file: the print window went with the first.
TEST_F(WindowLifetimeJourney, ThePrintWindowClosesWithItsFileAndNoneShowsWithTheNext)
{
    derEdevud& main = startOnXFixture();
    const QString other = pathOf("DB_USER/other-site.dpl");
    MakeFixtureFile(other, QStringLiteral("Ab12"));
    frmChild* sheet = openSheetWithReturn(kNamesSheet);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(printWindowOf(*sheet), nullptr) << "Ctrl+P showed no print window";
    ASSERT_TRUE(backToTheSheet(*sheet)) << whereTheKeysGo();
    chooseByMnemonics(kFileMenu, main.mnuFile[kFileClose]);
    ASSERT_TRUE(waitUntil([] { return gdbWork == nullptr && !QApplication::activeModalWidget(); })) << "File / Close did not close the file";
    EXPECT_TRUE(waitUntil(noPrintWindow)) << "the print window outlived its file";

    dialogs::Script user;
    user.file(other);
    whenWindowActive([] { return static_cast<QWidget*>(PasscodeWindow()); }, [this] {
        typeText(QStringLiteral("Ab12"));
        key(xkey::kReturn);
    });
    chooseByMnemonics(kFileMenu, main.mnuFile[kFileOpen]);
    ASSERT_TRUE(waitUntil([&] {
        return gdbWork && QFileInfo(gdbWork->path()).canonicalFilePath() == QFileInfo(other).canonicalFilePath()
               && !QApplication::activeModalWidget();
    })) << "the other file did not open: " << whereTheKeysGo() << "; " << modalState();
    EXPECT_TRUE(noPrintWindow()) << "the print window of the file before shows with the next";
}

} // namespace
